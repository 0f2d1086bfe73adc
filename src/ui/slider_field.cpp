/*
 * Moves a Slider to each published value, either at once or by a coroutine that follows lerpCurve
 * from where the slider stands. OnEnable registers the field under its key and returns early once
 * registered_ is set.
 */
#include "ui/slider_field.h"

#include "platform/scene/game_object.h"
#include "util/quill_utils.h"

namespace tw {

void SliderField::Fields(FieldVisitor& v) {
    Behaviour::Fields(v);
    v("key", type);  // "type" names the component in content
    v("lerpTime", lerpTime);
    v("lerpCurve", lerpCurve);
    v("animateUp", animateUp);
    v("animateDown", animateDown);
    v("slider", slider);
}

void SliderField::OnEnable() {
    if (registered_) return;
    if (!slider) slider = GetComponent<Slider>();
    RegisterDisplayField(this, slider.get(), type);
}

void SliderField::UpdateField(const float& value) {
    Slider* s = slider.get();
    if (!s) return;
    const float from = s->value();
    // An equal value is neither up nor down, so it is set directly.
    const bool allowed = value < from ? animateDown : (value > from ? animateUp : false);
    const bool animate = lerpCurve.length() > 1 && lerpTime != 0.0f && s->gameObject()->activeInHierarchy() &&
                         isActiveAndEnabled() && allowed;
    // Stopped on both paths: an animation still running would overwrite the new value.
    StopCoroutine(lerpIe);
    lerpIe = {};
    if (!animate) {
        s->SetValue(value);
        return;
    }
    Ref<Slider> target(s);
    lerpIe = StartCoroutine(QuillUtils::TimerLoop(
        lerpTime,
        [this, target, from, value](float t) {
            // Going from 0.2 to 0.6, a curve value of 0.5 shows 0.4; the published value is shown
            // exactly where the curve gives 1.
            if (Slider* live = target.get()) live->SetValue(from + (value - from) * lerpCurve.Evaluate(t));
        },
        false));
}

void SliderField::HideField() {
    if (Slider* s = slider.get()) s->gameObject()->SetActive(false);
}

void SliderField::ShowField() {
    if (Slider* s = slider.get()) s->gameObject()->SetActive(true);
}

}  // namespace tw
