/*
 * Binds a text label to a float key: enabling the component registers it with its label and key,
 * and UpdateField rewrites the label for the value it is given.
 */
#include "ui/float_field.h"

#include <charconv>

#include "platform/scene/game_object.h"

namespace tw {

void FloatField::Fields(FieldVisitor& v) {
    Behaviour::Fields(v);
    v("key", type);  // "type" names the component in content
    v("prefix", prefix);
    v("suffix", suffix);
    v("fieldText", fieldText);
}

void FloatField::OnEnable() {
    // Hiding and showing the label can enable this component again; one already registered stops
    // here.
    if (registered_) return;
    if (!fieldText) fieldText = GetComponent<Text>();
    RegisterDisplayField(this, fieldText.get(), type);
}

void FloatField::UpdateField(const float& value) {
    Text* label = fieldText.get();
    if (!label) return;
    // The shortest form that reads back as the same number: 2.5, 3, 0.1.
    char digits[32];
    // to_chars writes no terminator, so end marks where the digits stop.
    const auto end = std::to_chars(digits, digits + sizeof digits, value).ptr;
    std::string& text = label->text;
    text.assign(prefix);
    text.append(digits, end);
    text.append(suffix);
}

void FloatField::HideField() {
    if (Text* label = fieldText.get()) label->gameObject()->SetActive(false);
}

void FloatField::ShowField() {
    if (Text* label = fieldText.get()) label->gameObject()->SetActive(true);
}

}  // namespace tw
