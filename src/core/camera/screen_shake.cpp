/*
 * Hands the preset's three values to the run camera; the method table entry makes Shake callable
 * by name.
 */
#include "core/camera/screen_shake.h"

#include "core/camera/camera_script.h"

namespace tw {

void ScreenShake::Fields(FieldVisitor& v) {
    Behaviour::Fields(v);
    v("ShakeDistance", ShakeDistance);
    v("shakeIntensity", shakeIntensity);
    v("shakeTimer", shakeTimer);
}

void ScreenShake::Methods(MethodTable& m) { m.Add("Shake", &ScreenShake::Shake); }

void ScreenShake::Shake() {
    // CameraScript::Shake overwrites its state, so a repeated call restarts the shake.
    if (CameraScript* cam = CameraScript::instance) cam->Shake(ShakeDistance, shakeIntensity, shakeTimer);
}

}  // namespace tw
