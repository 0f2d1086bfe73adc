#include "platform/gui/button.h"

namespace tw {

void ClickEvent::Invoke() {
    auto calls_ = calls;  // a call may change the list
    auto listeners = listeners_;
    for (const auto& c : calls_) c.Invoke();
    for (const auto& fn : listeners) fn();
}

bool Selectable::IsInteractable() const {
    return interactable && EffectiveGroup(gameObject()).interactable;
}

void Selectable::SetInteractable(bool value) {
    interactable = value;
    if (!value) pressed_ = false;
}

Color Selectable::TintColor() const {
    if (!IsInteractable()) return disabledColor;
    return pressed_ ? pressedColor : normalColor;
}

void Selectable::Fields(FieldVisitor& v) {
    Behaviour::Fields(v);
    v("interactable", interactable);
    v("targetGraphic", targetGraphic);
    v("normalColor", normalColor);
    v("pressedColor", pressedColor);
    v("disabledColor", disabledColor);
}

bool Button::Press() {
    if (!isActiveAndEnabled() || !IsInteractable()) return false;
    onClick.Invoke();
    return true;
}

void Button::OnPointerDown(PointerEventData&) {
    if (IsInteractable()) pressed_ = true;
}
void Button::OnPointerUp(PointerEventData&) { pressed_ = false; }
void Button::OnPointerClick(PointerEventData&) { Press(); }

void Button::Fields(FieldVisitor& v) {
    Selectable::Fields(v);
    v("onClick", onClick.calls);
}

void Button::Methods(MethodTable& m) { m.Add("Press", &Button::Press); }

}  // namespace tw
