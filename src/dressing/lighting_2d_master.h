#pragma once
// The scene's table of lighting colour ramps and timing curves, kept in one place for effects
// that tint the view (being hit, healing, dying). Looked up by name through the enumerations.
#include "platform/anim/curve.h"
#include "platform/anim/gradient.h"
#include "platform/scene/component.h"

namespace tw {

class Lighting2DMaster : public Behaviour {
public:
    enum class LightingGradients { Normal = 0, LowHealth = 1, Hit = 2, Heal = 3, Death = 4 };
    TW_ENUM_IN_CLASS(LightingGradients, Normal, LowHealth, Hit, Heal, Death)
    enum class LightingCurves {
        CurveConstant = 0,
        CurveLinearUp = 1,
        CurveSmoothUp = 2,
        CurveLinearDown = 3,
        CurveSmoothDown = 4,
        CurveSmoothBellUp = 5,
        CurveFlash = 6,
    };
    TW_ENUM_IN_CLASS(LightingCurves, CurveConstant, CurveLinearUp, CurveSmoothUp, CurveLinearDown, CurveSmoothDown,
                     CurveSmoothBellUp, CurveFlash)

    static inline Lighting2DMaster* Inst = nullptr;

    // Editor data.
    Gradient normalGradient, lowHealthGradient, hitGradient, healGradient, deathGradient;
    AnimationCurve curveConstant, curveLinearUp, curveSmoothUp, curveLinearDown, curveSmoothDown,
        curveSmoothBellUp, curveFlash;

    void Fields(FieldVisitor& v) override;

    void Awake() override;
    void OnDestroy() override;

    // Anything but LowHealth, Hit, Heal or Death gives the normal gradient.
    const Gradient& GetGradient(LightingGradients gradient) const;
    // Anything outside the seven curves gives the linear rise.
    const AnimationCurve& GetCurve(LightingCurves curve) const;
};

}  // namespace tw
