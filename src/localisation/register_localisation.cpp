/*
 * Enters the localisation behaviours in the component registry and adds a "language" part to the
 * harness state. The provider asks the string services each time it runs, so it reports the
 * languages of that moment and not those at registration.
 */
#include "localisation/register_localisation.h"

#include "localisation/label_world_text_mirror.h"
#include "localisation/language_container.h"
#include "localisation/loc_manager.h"
#include "localisation/localisation.h"
#include "localisation/localisation_string_finder.h"
#include "localisation/localised_image_switch.h"
#include "localisation/localised_url_opener.h"
#include "localisation/region.h"
#include "localisation/replace_has_with_value.h"
#include "localisation/ui_loc_text_label.h"
#include "platform/automation/harness.h"

namespace tw {

void RegisterLocalisationComponents() {
    auto& r = ComponentRegistry::Get();
    // The name strings are what content refers to, so changing one cuts off the content that uses
    // it.
    r.Register<LocManager>("LocManager").disallowMultiple = true;
    r.Register<Localisation>("Localisation");
    r.Register<LanguageContainer>("LanguageContainer");
    r.Register<UILocTextLabel>("UILocTextLabel");
    r.Register<LocalisationStringFinder>("LocalisationStringFinder");
    r.Register<LocalisedImageSwitch>("LocalisedImageSwitch");
    r.Register<LocalisedURLOpener>("LocalisedURLOpener");
    r.Register<ReplaceHasWithValue>("ReplaceHasWithValue");
    r.Register<Region>("Region");
    r.Register<LabelWorldTextMirror>("LabelWorldTextMirror");
    // The language each string service shows now, by text-system code ("fr", "zh-Hant").
    Harness::AddStateProvider("language", [](nlohmann::ordered_json& state) {
        nlohmann::ordered_json language;
        // Localisation and LocManager each hold their own current language; reporting both shows
        // when only one of them was switched.
        language["strings"] = LanguageCode(Localisation::CurrentLanguage());
        // A scene may have no LocManager; "interface" is then null rather than left out.
        language["interface"] = LocManager::instance ? nlohmann::ordered_json(LocManager::LanguageCode(
                                                           LocManager::instance->currentLanguage))
                                                     : nlohmann::ordered_json();
        state["language"] = std::move(language);
    });
}

}  // namespace tw
