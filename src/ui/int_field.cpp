/*
 * Shows an integer in a label and skips the text work when nothing has changed. OnEnable registers
 * the label under its key; UpdateField compares the value and language with those last drawn,
 * fetches the localised prefix and suffix if ids are set, and rebuilds the text.
 */
#include "ui/int_field.h"

#include <charconv>

#include "localisation/loc_manager.h"
#include "platform/scene/game_object.h"

namespace tw {

void IntField::Fields(FieldVisitor& v) {
    Behaviour::Fields(v);
    v("key", type);  // "type" names the component in content
    v("prefix", prefix);
    v("suffix", suffix);
    v("prefixLocID", prefixLocID);
    v("suffixLocID", suffixLocID);
    v("fieldText", fieldText);
}

void IntField::OnEnable() {
    if (registered_) return;
    if (!fieldText) fieldText = GetComponent<Text>();
    RegisterDisplayField(this, fieldText.get(), type);
}

void IntField::UpdateField(const int& value) {
    Text* label = fieldText.get();
    if (!label) return;
    const LocManager* loc = LocManager::instance;
    const bool localised = prefixLocID != LocIDs::None || suffixLocID != LocIDs::None;
    // -1 stands for plain text or no LocManager yet. A label drawn before the manager exists is
    // drawn again afterwards, because the language number then differs.
    const int language = localised && loc ? static_cast<int>(loc->currentLanguage) : -1;
    // The same number in the same language: the label already says it (no text work per frame).
    if (shown_ && shownValue_ == value && shownLanguage_ == language) return;
    if (localised && loc) {
        // Overwrites the prefix loaded from content with the fetched string.
        if (prefixLocID != LocIDs::None) prefix = loc->Get(prefixLocID);
        if (suffixLocID != LocIDs::None) suffix = loc->Get(suffixLocID);
        label->language = LocManager::LanguageCode(loc->currentLanguage);
    }
    // A 32-bit int needs at most 11 characters, as in -2147483648.
    char digits[16];
    const auto end = std::to_chars(digits, digits + sizeof digits, value).ptr;
    std::string& text = label->text;
    text.assign(prefix);
    text.append(digits, end);
    text.append(suffix);
    shown_ = true;
    shownValue_ = value;
    shownLanguage_ = language;
}

void IntField::HideField() {
    if (Text* label = fieldText.get()) label->gameObject()->SetActive(false);
}

void IntField::ShowField() {
    if (Text* label = fieldText.get()) label->gameObject()->SetActive(true);
}

}  // namespace tw
