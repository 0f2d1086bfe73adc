/*
 * Connects the settings screen's behaviours to the component registry and their stored values to
 * the harness. SettingsState uses the static readers of UISettings, so it reports what is stored
 * and not what the widgets show.
 */
#include "menus/register_menus.h"

#include "localisation/localisation.h"
#include "menus/language_picker.h"
#include "menus/mute_script.h"
#include "menus/ui_audio_handler.h"
#include "menus/ui_settings.h"
#include "menus/volume_slider.h"
#include "platform/audio/audio.h"
#include "platform/automation/harness.h"
#include "platform/scene/component_type.h"

namespace tw {

namespace {
// What the settings screen would show: the stored settings, read as the game reads them.
void SettingsState(nlohmann::ordered_json& state) {
    // Without a live UISettings the "settings" part is left out altogether, not written as empty.
    if (!UISettings::instance) return;
    nlohmann::ordered_json volumes = nlohmann::ordered_json::object();
    // Volume gives a share from 0 to 1 with stored numbers already brought into range, so the raw
    // number does not appear here.
    for (const std::string& category : Audio::CategoryNames()) volumes[category] = UISettings::Volume(category);
    nlohmann::ordered_json settings;
    settings["mute"] = UISettings::Mute();
    settings["vibrate"] = UISettings::Vibrate();
    settings["volumes"] = std::move(volumes);
    settings["language"] = LanguageName(Localisation::CurrentLanguage());
    state["settings"] = std::move(settings);
}
}  // namespace

void RegisterMenusComponents() {
    auto& registry = ComponentRegistry::Get();
    registry.Register<UISettings>("UISettings");
    registry.Register<VolumeSlider>("VolumeSlider");
    registry.Register<LanguagePicker>("LanguagePicker");
    registry.Register<UIAudioHandler>("UIAudioHandler");
    registry.Register<MuteScript>("MuteScript");
    Harness::AddStateProvider("settings", SettingsState);
}

}  // namespace tw
