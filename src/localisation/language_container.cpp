/*
 * Builds the language buttons once, from the names in the string table's header, and wires a click
 * on each to Choose. Choose stores the language, which refreshes the subscribed labels, and then
 * runs the notification hook if one is installed. Names, localised names and Language values are
 * matched by index, which works because the header is checked against the enum's order when the
 * table is read.
 */
#include "localisation/language_container.h"

#include "localisation/localisation.h"
#include "platform/base/log.h"
#include "platform/gui/text_label.h"
#include "platform/scene/scene.h"

namespace tw {

std::function<void()> LanguageContainer::UpdateNotificationText;

namespace {
void Choose(const std::string& name) {
    Localisation::SetLanguage(std::string_view(name));
    if (LanguageContainer::UpdateNotificationText) LanguageContainer::UpdateNotificationText();
}
}  // namespace

void LanguageContainer::OnEnable() {
    if (!hasPopulated) Populate();
}

void LanguageContainer::Populate() {
    // Set before the checks, so a list without an example button logs its error once and is not
    // retried on the next enable.
    hasPopulated = true;
    Button* first = example.get();
    if (!first) {
        Debug::LogError("LanguageContainer '" + name() + "': no example button to copy");
        return;
    }
    // The list can open before any label asked for the table.
    if (Localisation::LanguageNames.empty() && !Localisation::strings) Localisation::ReloadDictionary();
    const auto& names = Localisation::LanguageNames;
    if (Text* label = first->GetComponentInChildren<Text>(true)) label->text = "ENGLISH";
    if (!names.empty()) {
        // Copied into the listener by value, because a table reload replaces LanguageNames while
        // the button lives on.
        std::string english = names[0];
        first->onClick.AddListener([english] { Choose(english); });
    }
    GameObject* original = first->gameObject();
    Transform* parent = original->transform()->parent();
    for (size_t i = 1; i < names.size(); ++i) {
        GameObject* copy = original->scene()->Instantiate(original, parent, false);
        if (!copy) continue;
        copy->transform()->SetLocalPosition(original->transform()->localPosition());
        copy->transform()->SetLocalScale(original->transform()->localScale());
        if (Text* label = copy->GetComponentInChildren<Text>(true)) {
            if (i < localizedLanguages.size())
                label->text = localizedLanguages[i];
            else
                Debug::LogError("LanguageContainer '" + name() + "': no localised name for language " + names[i]);
            label->font = arialFont;
            label->language = LanguageCode(static_cast<Language>(i));
        }
        if (Button* button = copy->GetComponent<Button>()) {
            // The original already has its English listener by now, so the copy is cleared before
            // it gets its own language.
            button->onClick.RemoveAllListeners();
            std::string language = names[i];
            button->onClick.AddListener([language] { Choose(language); });
        }
    }
}

void LanguageContainer::Fields(FieldVisitor& v) {
    Behaviour::Fields(v);
    v("example", example);
    v("localizedLanguages", localizedLanguages);
    v("arialFont", arialFont);
}

}  // namespace tw
