/*
 * Drives an image's fill amount, at once or through a coroutine that moves it a step each frame.
 * Both timed fills share lerp_, so starting one stops the other and they never write the bar in
 * turns.
 */
#include "ui/custom_slider.h"

#include <algorithm>

#include "platform/scene/time.h"

namespace tw {

void CustomSlider::Fields(FieldVisitor& v) {
    Behaviour::Fields(v);
    v("fill", fill);
}

void CustomSlider::Methods(MethodTable& m) {
    m.Add("SetFillAmount", &CustomSlider::SetFillAmount);
    m.Add("LerpSliderInTime", &CustomSlider::LerpSliderInTime);
    m.Add("LerpSliderBySpeed", &CustomSlider::LerpSliderBySpeed);
}

void CustomSlider::SetFillAmount(float val) {
    if (UiImage* image = fill.get()) image->fillAmount = val;
}

float CustomSlider::fillAmount() const { return fill ? fill->fillAmount : 0.0f; }

void CustomSlider::LerpSliderInTime(float startVal, float endVal, float time) {
    StopCoroutine(lerp_);
    lerp_ = StartCoroutine(InTime(startVal, endVal, time));
}

void CustomSlider::LerpSliderBySpeed(float startVal, float endVal, float speed) {
    StopCoroutine(lerp_);
    lerp_ = StartCoroutine(BySpeed(startVal, endVal, speed));
}

Sequence CustomSlider::InTime(float startVal, float endVal, float time) {
    lerpTimer = 0.0f;
    // From 0 to 1 over 2 seconds, a timer of 0.5 gives 0.25. A time of zero or less skips the loop
    // and jumps to endVal.
    while (lerpTimer < time) {
        SetFillAmount(startVal + (endVal - startVal) * lerpTimer / time);
        lerpTimer += Time::deltaTime;
        co_await WaitNextFrame{};
    }
    // The last frame's step would stop short of the end.
    SetFillAmount(endVal);
}

Sequence CustomSlider::BySpeed(float startVal, float endVal, float speed) {
    // Here lerpTimer holds the fill itself, not seconds: from 0.2 at speed 0.5, a frame of 0.1
    // seconds gives 0.25. If startVal is not below endVal, the bar is left untouched.
    lerpTimer = startVal;
    while (lerpTimer < endVal) {
        lerpTimer = std::min(lerpTimer + Time::deltaTime * speed, endVal);
        SetFillAmount(lerpTimer);
        co_await WaitNextFrame{};
    }
}

}  // namespace tw
