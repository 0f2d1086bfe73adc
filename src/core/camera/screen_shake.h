#pragma once
// A shake preset: shakes the run camera with its own size, intensity and time.
#include "platform/base/vector.h"
#include "platform/scene/component.h"

namespace tw {

class ScreenShake : public Behaviour {
public:
    // Editor data.
    Vector2 ShakeDistance{0.3f, 0.3f};
    float shakeIntensity = 0.1f;
    float shakeTimer = 0.3f;

    void Fields(FieldVisitor& v) override;
    static void Methods(MethodTable& m);

    // Does nothing while there is no run camera.
    void Shake();
};

}  // namespace tw
