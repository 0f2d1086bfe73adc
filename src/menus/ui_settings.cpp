/*
 * Reads, stores and applies the mute, vibrate, volume and language settings and drives the screen
 * that shows them. The static setters write and save a value and pass it to whatever must follow
 * it; the readers replace unusable stored values without rewriting them. The first instance to
 * wake becomes the owner of the shared pointers and applies the stored mute and volumes. The
 * screen remembers where it was opened from, so that OnDisable can bring the pause panel back.
 */
#include "menus/ui_settings.h"

#include <climits>
#include <cmath>
#include <set>

#include "core/game_controller.h"
#include "localisation/language_container.h"
#include "localisation/loc_manager.h"
#include "localisation/localised_image_switch.h"
#include "localisation/localised_url_opener.h"
#include "localisation/ui_loc_text_label.h"
#include "menus/volume_slider.h"
#include "platform/audio/audio.h"
#include "platform/base/log.h"
#include "platform/scene/game_object.h"
#include "platform/scene/scene.h"
#include "platform/store/prefs.h"
#include "ui/enable_switch.h"
#include "ui/panel_manager.h"
#include "util/stored_keys.h"

namespace tw {

namespace {

std::set<std::string, std::less<>>& Warned() {
    static std::set<std::string, std::less<>> warned;
    return warned;
}

void WarnOnce(std::string_view key, const std::string& text) {
    // The second member of insert's result is false when the key was already there. A key
    // therefore warns once for whichever trouble comes first, until ResetWarnings empties the set.
    if (!Warned().insert(std::string(key)).second) return;
    Debug::LogWarning(text);
}

// A stored whole number that must lie in lo..hi: the absent value when it is missing, of
// another kind, or out of range (each of the last two warned of once, naming the key).
int ReadRanged(const StoredKey& key, int lo, int hi) {
    if (!StoredKeys::Has(key)) return key.absentInt;
    // The key is known to exist, so getting the fallback INT_MIN back means that the value is of
    // another kind.
    const int v = StoredKeys::ReadInt(key, INT_MIN);
    if (v == INT_MIN) {
        WarnOnce(key.name, "Settings: stored \"" + std::string(key.name) + "\" is not a whole number; read as " +
                               std::to_string(key.absentInt));
        return key.absentInt;
    }
    if (v < lo || v > hi) {
        // A number outside the range takes the nearer bound: with 0..10, a stored 12 reads as 10
        // and -3 as 0.
        const int safe = v < lo ? lo : hi;
        WarnOnce(key.name, "Settings: stored \"" + std::string(key.name) + "\" is " + std::to_string(v) +
                               ", outside " + std::to_string(lo) + ".." + std::to_string(hi) + "; read as " +
                               std::to_string(safe));
        return safe;
    }
    return v;
}

// A flag must be 0 or 1: another number reads as "not 1", as flags do, and a value of another kind
// as the absent value, as the store's own reads do; both with a warning.
bool ReadSettingFlag(const StoredKey& key) {
    const bool absent = key.absentInt == 1;
    if (!StoredKeys::Has(key)) return absent;
    const int v = StoredKeys::ReadInt(key, INT_MIN);
    if (v == INT_MIN) {
        WarnOnce(key.name, "Settings: stored \"" + std::string(key.name) + "\" is not a whole number; read as " +
                               std::to_string(key.absentInt));
        return absent;
    }
    if (v != 0 && v != 1)
        WarnOnce(key.name, "Settings: stored \"" + std::string(key.name) + "\" is " + std::to_string(v) +
                               ", not 0 or 1; read as 0");
    return v == 1;
}

void ApplyMute(bool muted) {
    Audio::SetMasterVolume(muted ? 0.0f : 1.0f);
    // The element follows sound being on, so it gets the opposite of muted. RefreshDisplays passes
    // the same sense, and the two must agree.
    EnableSwitch::UpdateUiElement(EnableSwitch::DataField::Mute, !muted);
}

// Every translated label, link and picture of the scene, hidden ones included: the interface
// does not live under the string manager's own object.
void RefreshSceneTexts() {
    Scene* scene = Scene::Current();
    if (!scene) return;
    // A copy of the root list, so the loop does not depend on the scene's own list while labels
    // and pictures change.
    const std::vector<Transform*> roots = scene->roots();
    for (Transform* root : roots) {
        GameObject* g = root->gameObject();
        for (UILocTextLabel* label : g->GetComponentsInChildren<UILocTextLabel>(true)) label->RefreshText();
        for (LocalisedURLOpener* opener : g->GetComponentsInChildren<LocalisedURLOpener>(true)) opener->RefreshURL();
        for (LocalisedImageSwitch* image : g->GetComponentsInChildren<LocalisedImageSwitch>(true)) image->UpdateImage();
    }
}

}  // namespace

void UISettings::ResetWarnings() { Warned().clear(); }

bool UISettings::Mute() { return ReadSettingFlag(StoredKeys::Mute); }

void UISettings::SetMute(bool muted) {
    // Stored before it is applied, because Mute and ToggleMute work from the stored value and no
    // separate copy is kept.
    StoredKeys::WriteFlag(StoredKeys::Mute, muted);
    Prefs::Save();
    ApplyMute(muted);
}

// A stored number such as 7 reads as not muted, so toggling it stores a proper muted flag.
void UISettings::ToggleMute() { SetMute(!Mute()); }

void UISettings::RefreshMute() { ApplyMute(Mute()); }

bool UISettings::Vibrate() { return ReadSettingFlag(StoredKeys::Vibrate); }

void UISettings::SetVibrate(bool on) {
    StoredKeys::WriteFlag(StoredKeys::Vibrate, on);
    Prefs::Save();
}

void UISettings::ToggleHaptics() { SetVibrate(!Vibrate()); }

float UISettings::Volume(std::string_view category) {
    // The range check keeps the result between 0 and 1 whatever number is stored.
    return static_cast<float>(ReadRanged(StoredKeys::Volume(category), 0, kFullVolume)) / kFullVolume;
}

void UISettings::SetVolume(std::string_view category, float volume) {
    // Clamping does not remove a NaN, and rounding one to an integer has no defined result, so
    // such input leaves the stored volume as it was.
    if (!std::isfinite(volume)) return;
    const int percent = static_cast<int>(std::lround(std::clamp(volume, 0.0f, 1.0f) * kFullVolume));
    StoredKeys::WriteInt(StoredKeys::Volume(category), percent);
    Prefs::Save();
    // Uses the rounded step rather than the volume passed in, so the level heard now is the one
    // Volume reads back later.
    Audio::SetCategoryPlayerVolume(category, static_cast<float>(percent) / kFullVolume);
}

void UISettings::ApplyStoredVolumes() {
    for (const std::string& category : Audio::CategoryNames())
        Audio::SetCategoryPlayerVolume(category, Volume(category));
}

void UISettings::ChooseLanguage(Language language) {
    Localisation::SetLanguage(language);  // stores it and re-localises the English-keyed labels
    // LocManager must switch before the scene is refreshed, since UILocTextLabel takes its line,
    // font and language code from it.
    if (LocManager* manager = LocManager::instance) manager->SetLanguage(LocManager::FromLanguage(language));
    RefreshSceneTexts();
    if (LanguageContainer::UpdateNotificationText) LanguageContainer::UpdateNotificationText();
    Prefs::Save();
    // Comes after the switch because the language name shown is read from Localisation. The method
    // is static and also works with no settings screen alive.
    if (instance) instance->RefreshDisplays();
}

void UISettings::ApplyStoredSettings() {
    RefreshMute();
    ApplyStoredVolumes();
}

void UISettings::OpenFromMainMenu() {
    // Noted for OnDisable; coming from the main menu calls for no panel to be brought back.
    openedFrom_ = PanelID::MainMenu;
    if (PanelManager* manager = PanelManager::Instance) manager->EnableScreen(PanelID::Settings);
}

void UISettings::OpenFromPause() {
    // Set before the switch, so the origin is known whenever the settings screen is hidden again.
    openedFrom_ = PanelID::Pause;
    if (PanelManager* manager = PanelManager::Instance) manager->SwitchToScreen(PanelID::Pause, PanelID::Settings);
}

void UISettings::Close() {
    if (PanelManager* manager = PanelManager::Instance) manager->DisableScreen(PanelID::Settings);
}

void UISettings::Awake() {
    // The first instance keeps its place. A second one never sets owner_, so its OnDisable brings
    // back no panel and its OnDestroy leaves the shared pointers alone.
    if (instance && instance != this) {
        Debug::LogWarning("A second UISettings on '" + gameObject()->name() + "' is left unused");
        return;
    }
    instance = this;
    SettingsHook::instance = this;
    owner_ = true;
    ApplyStoredSettings();
}

void UISettings::OnEnable() { RefreshDisplays(); }

void UISettings::OnDisable() {
    // However the screen closed, a pause it was opened from comes back (the run is still paused).
    const std::optional<PanelID> from = openedFrom_;
    // Forgotten at every hide, so a later opening that sets no origin does not lead back to pause.
    openedFrom_.reset();
    // An empty optional also compares unequal to Pause, so a screen with no noted origin returns
    // here too.
    if (from != PanelID::Pause || !owner_) return;
    Scene* scene = gameObject()->scene();
    // A screen hidden because its scene is being torn down must not bring up another panel.
    if (!scene || scene->tearingDown()) return;
    if (PanelManager* manager = PanelManager::Instance)
        manager->CallOnNextFrame([] {
            // A frame has passed, so everything is looked up again: the manager may be gone, the
            // game may have left PLAYING, or the pause panel may already be showing.
            PanelManager* m = PanelManager::Instance;
            if (m && GameController::currentState == GameStates::PLAYING && !m->IsScreenEnabled(PanelID::Pause))
                m->EnableScreen(PanelID::Pause);
        });
}

void UISettings::OnDestroy() {
    if (!owner_) return;
    if (instance == this) instance = nullptr;
    if (SettingsHook::instance == this) SettingsHook::instance = nullptr;
}

void UISettings::RefreshDisplays() {
    // Hidden rows are included, so they already face the right way when they are shown.
    for (VolumeSlider* row : gameObject()->GetComponentsInChildren<VolumeSlider>(true)) row->FollowReadingDirection();
    const bool vibrate = Vibrate();
    if (GameObject* on = vibrateOn.get()) on->SetActive(vibrate);
    if (GameObject* off = vibrateOff.get()) off->SetActive(!vibrate);
    EnableSwitch::UpdateUiElement(EnableSwitch::DataField::Mute, !Mute());
    if (Text* label = languageName.get()) {
        const Language current = Localisation::CurrentLanguage();
        const auto i = static_cast<size_t>(current);
        // languageNames is indexed by the Language value; a list too short for the current
        // language falls back to LanguageName.
        label->text = i < languageNames.size() ? languageNames[i] : LanguageName(current);
        label->language = LanguageCode(current);
    }
}

void UISettings::ToggleHapticsNow() {
    ToggleHaptics();
    // SetVibrate only stores the flag, so the on and off objects have to be switched here. Mute
    // needs no such step for its element, as ApplyMute updates it.
    RefreshDisplays();
}

void UISettings::Fields(FieldVisitor& v) {
    Behaviour::Fields(v);
    v("vibrateOn", vibrateOn);
    v("vibrateOff", vibrateOff);
    v("languageName", languageName);
    v("languageNames", languageNames);
}

void UISettings::Methods(MethodTable& m) {
    m.Add("ToggleMute", &UISettings::ToggleMuteNow);
    // Bound to the variant that also refreshes the displays; the static ToggleHaptics would leave
    // the screen showing the old state.
    m.Add("ToggleHaptics", &UISettings::ToggleHapticsNow);
    m.Add("OpenFromMainMenu", &UISettings::OpenFromMainMenu);
    m.Add("OpenFromPause", &UISettings::OpenFromPause);
    m.Add("Close", &UISettings::Close);
}

}  // namespace tw
