#pragma once

namespace tw {

// Registers the settings screen's components (UISettings, VolumeSlider, LanguagePicker,
// UIAudioHandler, MuteScript) and adds the harness "state" part "settings". Safe to call more
// than once.
void RegisterMenusComponents();

}  // namespace tw
