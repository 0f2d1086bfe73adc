#pragma once
// The settings screen and the settings it keeps: mute, vibration, the player's level for each
// sound category, and the language. Each is stored at once (through the key index) and applied
// at once; the round applies the stored ones again at start (SettingsHook).
//
// The screen is opened from the main menu over it, or from the pause panel in its place; when it
// closes (its back button, or the back key) the pause panel comes back.
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/round_hooks.h"
#include "localisation/localisation.h"
#include "platform/gui/text_label.h"
#include "platform/scene/component.h"
#include "ui/panel_id.h"

namespace tw {

class UISettings : public Behaviour, public SettingsHook {
public:
    static inline UISettings* instance = nullptr;
    static constexpr int kFullVolume = 100;  // volumes are stored as whole percents

    // Scene settings: the vibration switch's two looks, and the language button's name label
    // with the 13 names (Language order), each written in its own language.
    Ref<GameObject> vibrateOn;
    Ref<GameObject> vibrateOff;
    Ref<Text> languageName;
    std::vector<std::string> languageNames;

    // Mute: stored "Mute" == 1. Setting it stores it, sets the global volume to 0 or 1 and
    // publishes the switch Mute = not muted.
    static bool Mute();
    static void SetMute(bool muted);
    static void ToggleMute();
    static void RefreshMute();  // the stored value again, without storing
    // Vibration: stored "Vibrate" == 1, on when absent.
    static bool Vibrate();
    static void SetVibrate(bool on);
    static void ToggleHaptics();

    // The player's level of a sound category, 0..1, from its stored percent (100 when absent;
    // a stored value of the wrong kind or out of 0..100 is warned of once and read safely).
    static float Volume(std::string_view category);
    static void SetVolume(std::string_view category, float volume);
    static void ApplyStoredVolumes();

    // Shows the interface in this language now and from the next start on.
    static void ChooseLanguage(Language language);

    void ApplyStoredSettings() override;

    // The screen's openings (button bindings).
    void OpenFromMainMenu();
    void OpenFromPause();
    void Close();
    std::optional<PanelID> OpenedFrom() const { return openedFrom_; }

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;
    void Fields(FieldVisitor& v) override;
    static void Methods(MethodTable& m);

    // Forgets which stored values were already warned of (tests).
    static void ResetWarnings();

private:
    void RefreshDisplays();
    void ToggleMuteNow() { ToggleMute(); }
    void ToggleHapticsNow();
    bool owner_ = false;
    std::optional<PanelID> openedFrom_;
};

}  // namespace tw
