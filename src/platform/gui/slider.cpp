/*
 * Keeps a number within two limits and mirrors it in the anchors of the fill and the handle. A
 * press or drag becomes a fraction of the object's width, then passes through SetNormalizedValue
 * and SetValue. Listeners are called only if the stored value differs afterwards, so dragging
 * beyond an end stays silent.
 */
#include "platform/gui/slider.h"

#include <cmath>

namespace tw {

float Slider::Clamp(float v) const {
    // The limits may be given in reverse; sorting them keeps the clamp valid while normalizedValue
    // still runs from minValue to maxValue.
    float lo = std::min(minValue, maxValue), hi = std::max(minValue, maxValue);
    v = Mathf::Clamp(v, lo, hi);
    return wholeNumbers ? std::round(v) : v;
}

void Slider::SetValueWithoutNotify(float v) {
    value_ = Clamp(v);
    UpdateVisuals();
}

void Slider::SetValue(float v) {
    float old = value_;
    SetValueWithoutNotify(v);
    if (value_ != old) {
        // Calling through a copy lets a listener add another without invalidating this loop.
        auto listeners = listeners_;
        for (auto& fn : listeners) fn(value_);
    }
}

float Slider::normalizedValue() const {
    return minValue == maxValue ? 0.0f : Mathf::InverseLerp(minValue, maxValue, value_);
}

void Slider::SetNormalizedValue(float t) { SetValue(Mathf::Lerp(minValue, maxValue, t)); }

void Slider::UpdateVisuals() {
    float t = normalizedValue();
    if (RectTransform* fill = fillRect.get()) {
        fill->SetAnchors({0, 0}, {t, 1});
        fill->SetOffsetMin({0, 0});
        fill->SetOffsetMax({0, 0});
    }
    if (RectTransform* handle = handleRect.get()) handle->SetAnchors({t, 0}, {t, 1});
}

void Slider::SetFromPointer(Vector2 screen) {
    if (!IsInteractable()) return;
    RectTransform* area = RectTransformOf(gameObject());
    if (!area) return;
    auto c = area->GetWorldCorners();
    float left = c[0].x, right = c[3].x;
    if (right - left < 1e-3f) return;
    SetNormalizedValue((screen.x - left) / (right - left));
}

void Slider::OnPointerDown(PointerEventData& e) { SetFromPointer(e.position); }
void Slider::OnDrag(PointerEventData& e) { SetFromPointer(e.position); }

void Slider::Fields(FieldVisitor& v) {
    Selectable::Fields(v);
    v("minValue", minValue);
    v("maxValue", maxValue);
    v("wholeNumbers", wholeNumbers);
    v("fillRect", fillRect);
    v("handleRect", handleRect);
    // Visited after the limits, because Clamp depends on them.
    float val = value_;
    v("value", val);
    value_ = Clamp(val);
}

}  // namespace tw
