#pragma once
// A fill bar with timed fills: over a time, or at a speed.
#include "platform/gui/ui_image.h"
#include "platform/scene/sequence.h"

namespace tw {

class CustomSlider : public Behaviour {
public:
    Ref<UiImage> fill;  // drawn by fill amount
    float lerpTimer = 0.0f;

    void SetFillAmount(float val);
    float fillAmount() const;
    // Fills from startVal to endVal over `time` seconds of game time.
    void LerpSliderInTime(float startVal, float endVal, float time);
    // Fills from startVal up to endVal at `speed` per second.
    void LerpSliderBySpeed(float startVal, float endVal, float speed);

    void Fields(FieldVisitor& v) override;
    static void Methods(MethodTable& m);

private:
    Sequence InTime(float startVal, float endVal, float time);
    Sequence BySpeed(float startVal, float endVal, float speed);
    SequenceHandle lerp_;
};

}  // namespace tw
