/*
 * Hands out colour gradients and animation curves by enumeration value from one published table.
 * Awake points Inst at whichever table woke last, and OnDestroy clears it only if it still points
 * to the one being destroyed. Both lookups return references to members, so a caller must not hold
 * one beyond the table's life.
 */
#include "dressing/lighting_2d_master.h"

namespace tw {

void Lighting2DMaster::Fields(FieldVisitor& v) {
    Behaviour::Fields(v);
    v("normalGradient", normalGradient);
    v("lowHealthGradient", lowHealthGradient);
    v("hitGradient", hitGradient);
    v("healGradient", healGradient);
    v("deathGradient", deathGradient);
    v("curveConstant", curveConstant);
    v("curveLinearUp", curveLinearUp);
    v("curveSmoothUp", curveSmoothUp);
    v("curveLinearDown", curveLinearDown);
    v("curveSmoothDown", curveSmoothDown);
    v("curveSmoothBellUp", curveSmoothBellUp);
    v("curveFlash", curveFlash);
}

void Lighting2DMaster::Awake() { Inst = this; }

void Lighting2DMaster::OnDestroy() {
    // An older table destroyed after a newer one woke must leave the newer one published.
    if (Inst == this) Inst = nullptr;
}

const Gradient& Lighting2DMaster::GetGradient(LightingGradients gradient) const {
    switch (gradient) {
        case LightingGradients::LowHealth: return lowHealthGradient;
        case LightingGradients::Hit: return hitGradient;
        case LightingGradients::Heal: return healGradient;
        case LightingGradients::Death: return deathGradient;
        // Normal has no case of its own and arrives here with unknown values.
        default: return normalGradient;
    }
}

const AnimationCurve& Lighting2DMaster::GetCurve(LightingCurves curve) const {
    switch (curve) {
        case LightingCurves::CurveConstant: return curveConstant;
        case LightingCurves::CurveLinearUp: return curveLinearUp;
        case LightingCurves::CurveSmoothUp: return curveSmoothUp;
        case LightingCurves::CurveLinearDown: return curveLinearDown;
        case LightingCurves::CurveSmoothDown: return curveSmoothDown;
        case LightingCurves::CurveSmoothBellUp: return curveSmoothBellUp;
        case LightingCurves::CurveFlash: return curveFlash;
        default: return curveLinearUp;
    }
}

}  // namespace tw
