#pragma once
// A platform on a pivot that tips under the player bodies standing on it: towards the side their
// mean position lies on, up to `maxRotationAngle` at an edge, turning at most `rotationSpeed`
// degrees per second; level again when nobody is on it.
#include <vector>

#include "platform/base/vector.h"
#include "platform/scene/component.h"

namespace tw {

class PlatformWobble : public Behaviour {
public:
    // Editor data.
    float maxRotationAngle = 15.0f;  // degrees
    float rotationSpeed = 30.0f;     // degrees per second
    Ref<Transform> rotationObj;      // the part that tips

    // Run-time state.
    std::vector<Ref<Transform>> collisionObjects;  // the bodies on it
    int activeCollisions = 0;
    float colliderSize = 0.0f;
    float colliderXOffset = 0.0f;
    Vector3 rot;

    void Fields(FieldVisitor& v) override;
    void Start() override;
    void OnEnable() override;
    void FixedUpdate() override;
    void OnCollisionEnter2D(Collision2D& collision) override;
    void OnCollisionExit2D(Collision2D& collision) override;

    // The angle it tips towards for its bodies now.
    float TargetAngle() const;

private:
    void Apply(bool instantly);
};

}  // namespace tw
