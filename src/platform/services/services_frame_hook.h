#pragma once
// Gives the local advert network and the remote-settings file their real-time clock, at the
// start of every frame (after the input), so their events reach the game on the main thread
// between frames; a video on screen takes the back key.
#include "platform/scene/scene.h"

namespace tw {

SceneSystem& AdvertAndSettingsFrameHook();

}  // namespace tw
