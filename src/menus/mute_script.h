#pragma once
// The mute button's caption: each time the button shows, its child label reads "Mute" (a
// translating label on it then shows the player's language).
#include "platform/scene/component.h"

namespace tw {

class MuteScript : public Behaviour {
public:
    static constexpr const char* kCaption = "Mute";
    void OnEnable() override;
};

}  // namespace tw
