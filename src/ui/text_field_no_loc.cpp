/*
 * Writes published text as it stands into a Text label, found on the same object when content
 * assigns none. An empty string blanks the label, whereas TextField ignores its None id. Enabling
 * again once registered_ is set does nothing.
 */
#include "ui/text_field_no_loc.h"

#include "platform/scene/game_object.h"

namespace tw {

void TextFieldNoLoc::Fields(FieldVisitor& v) {
    Behaviour::Fields(v);
    v("key", type);  // "type" names the component in content
    v("fieldText", fieldText);
}

void TextFieldNoLoc::OnEnable() {
    if (registered_) return;
    if (!fieldText) fieldText = GetComponent<Text>();
    RegisterDisplayField(this, fieldText.get(), type);
}

void TextFieldNoLoc::UpdateField(const std::string& value) {
    if (Text* label = fieldText.get()) label->text.assign(value);
}

void TextFieldNoLoc::HideField() {
    if (Text* label = fieldText.get()) label->gameObject()->SetActive(false);
}

void TextFieldNoLoc::ShowField() {
    if (Text* label = fieldText.get()) label->gameObject()->SetActive(true);
}

}  // namespace tw
