/*
 * Points a localised label at the string-table line of each published id. OnEnable falls back on a
 * label on its own object and registers it, unless registered_ is already set.
 */
#include "ui/text_field.h"

#include "platform/scene/game_object.h"

namespace tw {

void TextField::Fields(FieldVisitor& v) {
    Behaviour::Fields(v);
    v("key", type);  // "type" names the component in content
    v("fieldText", fieldText);
}

void TextField::OnEnable() {
    if (registered_) return;
    if (!fieldText) fieldText = GetComponent<UILocTextLabel>();
    RegisterDisplayField(this, fieldText.get(), type);
}

void TextField::UpdateField(const LocIDs& value) {
    if (value == LocIDs::None) return;
    if (UILocTextLabel* label = fieldText.get()) label->SetCSVLineNo(static_cast<int>(value));
}

void TextField::HideField() {
    // Hides the label's object, which need not be this component's when content assigns fieldText.
    if (UILocTextLabel* label = fieldText.get()) label->gameObject()->SetActive(false);
}

void TextField::ShowField() {
    if (UILocTextLabel* label = fieldText.get()) label->gameObject()->SetActive(true);
}

}  // namespace tw
