/*
 * Runs the boulder on a countdown: Init fills timeTracker and enables the component, each
 * FixedUpdate subtracts the step and places the object at the elapsed share of the curve, and the
 * step that finds the countdown spent disables it.
 */
#include "hazards/jungle_rolling_rock.h"

#include "platform/audio/audio.h"
#include "platform/scene/time.h"
#include "util/bezier_curve.h"

namespace tw {

void JungleRollingRock::Fields(FieldVisitor& v) {
    Behaviour::Fields(v);
    v("timeToTraverse", timeToTraverse);
    v("curve", curve);
    v("timeTracker", timeTracker);
    v("soundPlayed", soundPlayed);
}

void JungleRollingRock::Init(BezierCurve* _curve) {
    curve = _curve;
    timeTracker = timeToTraverse;
    soundPlayed = false;
    SetEnabled(true);
}

void JungleRollingRock::FixedUpdate() {
    BezierCurve* path = curve.get();
    if (!path) return;
    if (timeTracker <= 0.0f) {
        // At the end of the curve: it stops, and so does its rumble.
        if (rumble_) Audio::Stop(rumble_);
        rumble_ = {};
        SetEnabled(false);
        return;
    }
    timeTracker -= Time::deltaTime;
    // With timeToTraverse 4 and 1 second left this is (4 - 1) / 4 = 0.75. The test keeps a zero
    // duration out of the divisor.
    const float f = timeToTraverse > 0.0f ? (timeToTraverse - timeTracker) / timeToTraverse : 1.0f;
    transform()->SetPosition(path->GetPointOnCurve(f));
    if (!soundPlayed) {
        rumble_ = Audio::PlayAttached("Boulder_lp", gameObject());
        soundPlayed = true;
    }
}

}  // namespace tw
