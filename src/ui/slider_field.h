#pragma once
// A slider showing a published value, eased there along a curve when it may animate.
#include "platform/anim/curve.h"
#include "platform/gui/slider.h"
#include "platform/scene/sequence.h"
#include "ui/ui_hookup.h"

namespace tw {

enum class SliderFieldDataField : int { SelectedCharFoodProgress, CurrentCharFoodProgress, GatchaProgress };
TW_ENUM(SliderFieldDataField, SelectedCharFoodProgress, CurrentCharFoodProgress, GatchaProgress)

class SliderField : public UiHookup<SliderFieldDataField, Slider, float> {
public:
    using DataField = SliderFieldDataField;

    float lerpTime = 0.0f;  // seconds
    AnimationCurve lerpCurve;
    bool animateUp = true;
    bool animateDown = true;
    Ref<Slider> slider;
    SequenceHandle lerpIe;  // the running animation

    void OnEnable() override;
    void UpdateField(const float& value) override;
    void HideField() override;
    void ShowField() override;
    void Fields(FieldVisitor& v) override;
};

}  // namespace tw
