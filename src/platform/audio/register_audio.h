#pragma once
namespace tw {
// Registers the sound components by their content names ("SoundEmitter").
void RegisterAudioComponents();
}  // namespace tw
