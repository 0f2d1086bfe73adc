/*
 * Applies the language a button chose and keeps the tick on the current one. Choose hands the
 * number to UISettings, moves the tick and hides this object.
 */
#include "menus/language_picker.h"

#include "localisation/localisation.h"
#include "menus/ui_settings.h"
#include "platform/scene/game_object.h"

namespace tw {

void LanguagePicker::Fields(FieldVisitor& v) {
    Behaviour::Fields(v);
    v("ticks", ticks);
}

void LanguagePicker::Methods(MethodTable& m) { m.Add("Choose", &LanguagePicker::Choose); }

MethodStatus LanguagePicker::Choose(int language) {
    // Checked before the cast, so ChooseLanguage gets no value outside the enum's range.
    if (language < 0 || language >= Localisation::NumLanguages)
        return MethodStatus::Failed("the language is a number from 0 to " +
                                    std::to_string(Localisation::NumLanguages - 1));
    UISettings::ChooseLanguage(static_cast<Language>(language));
    // Has to follow ChooseLanguage, because the ticks are set from Localisation's current
    // language.
    RefreshTicks();
    gameObject()->SetActive(false);
    return {};
}

void LanguagePicker::RefreshTicks() {
    const auto current = static_cast<size_t>(Localisation::CurrentLanguage());
    for (size_t i = 0; i < ticks.size(); ++i)
        if (GameObject* tick = ticks[i].get()) tick->SetActive(i == current);
}

}  // namespace tw
