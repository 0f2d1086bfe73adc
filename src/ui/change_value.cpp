/*
 * Keeps a slider and an input field in step, whichever of the two the object has. The setters
 * update both without notifying, so a change event wired to one of them does not set off another
 * round.
 */
#include "ui/change_value.h"

#include <charconv>

#include "util/stored_keys.h"

namespace tw {

namespace {

// Gives the shortest text that reads back as the same float, such as "0.5" or "3". to_chars adds
// no terminating zero, hence the explicit end.
std::string NumberText(float value) {
    char digits[32];
    const auto end = std::to_chars(digits, digits + sizeof digits, value).ptr;
    return std::string(digits, end);
}

}  // namespace

void ChangeValue::Fields(FieldVisitor& v) {
    Behaviour::Fields(v);
    v("pref", pref);
}

void ChangeValue::Methods(MethodTable& m) {
    m.Add("SetValue", &ChangeValue::SetValue);
    m.Add("SetValueText", &ChangeValue::SetValueText);
}

void ChangeValue::Start() {
    if (pref.empty()) return;
    const float stored = StoredKeys::ReadSceneFloat(pref);
    if (stored == 0.0f) return;
    if (Slider* slider = GetComponent<Slider>()) slider->SetValue(stored);
    if (InputField* field = GetComponent<InputField>()) field->SetTextWithoutNotify(NumberText(stored));
}

void ChangeValue::SetValueText(std::string value) {
    float parsed = 0.0f;
    const char* end = value.data() + value.size();
    // The whole text must be a number: "12a" stops at the "a", so the slider stays while the field
    // shows "12a".
    if (auto r = std::from_chars(value.data(), end, parsed); r.ec == std::errc() && r.ptr == end)
        if (Slider* slider = GetComponent<Slider>()) slider->SetValueWithoutNotify(parsed);
    if (InputField* field = GetComponent<InputField>()) field->SetTextWithoutNotify(std::move(value));
}

void ChangeValue::SetValue(float value) {
    if (Slider* slider = GetComponent<Slider>()) slider->SetValueWithoutNotify(value);
    if (InputField* field = GetComponent<InputField>()) field->SetTextWithoutNotify(NumberText(value));
}

}  // namespace tw
