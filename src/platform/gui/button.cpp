/*
 * Handles pressing and state tinting for controls. Enabled controls register in a shared list,
 * which UpdateTints walks to push each one's current colour to its graphic. Pointer events set and
 * clear pressed_, and a click goes through Press, which runs the click list.
 */
#include "platform/gui/button.h"

#include <algorithm>

namespace tw {
namespace {
// Holds raw pointers, so it depends on OnDisable removing each control before it is destroyed.
std::vector<Selectable*>& Selectables() {
    static std::vector<Selectable*> all;
    return all;
}
}  // namespace

Graphic* Selectable::TintTarget() const {
    if (Graphic* g = targetGraphic.get()) return g;
    return GetComponent<Graphic>();
}

void Selectable::UpdateTints() {
    for (Selectable* s : Selectables())
        if (Graphic* g = s->TintTarget()) g->SetTint(s->TintColor());
}

void Selectable::OnEnable() { Selectables().push_back(this); }

void Selectable::OnDisable() {
    auto& all = Selectables();
    all.erase(std::remove(all.begin(), all.end(), this), all.end());
    // Otherwise a control disabled while held down would come back looking pressed.
    pressed_ = false;
    // UpdateTints no longer reaches this control, so its last tint would stay on the graphic.
    if (Graphic* g = TintTarget()) g->SetTint(Color::white());
}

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
    // Disabled takes precedence over pressed, which covers a group being switched off while the
    // button is held.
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
// Clears without testing IsInteractable, so a button disabled during a press is still released.
void Button::OnPointerUp(PointerEventData&) { pressed_ = false; }
void Button::OnPointerClick(PointerEventData&) { Press(); }

void Button::Fields(FieldVisitor& v) {
    Selectable::Fields(v);
    v("onClick", onClick.calls);
}

void Button::Methods(MethodTable& m) { m.Add("Press", &Button::Press); }

}  // namespace tw
