#pragma once
// Moves its object round a circle about where it started (show pieces: trails, the gallery).
#include "platform/scene/component.h"
#include "platform/base/vector.h"

namespace tw {

class Orbiter : public Behaviour {
public:
    float radius = 1.0f;
    float speed = 90.0f;  // degrees per second; negative turns clockwise
    float phase = 0.0f;   // degrees at start
    Vector2 squash{1, 1};

    void Start() override;
    void Update() override;
    void Fields(FieldVisitor& v) override;

private:
    Vector3 center_;
    float angle_ = 0;
};

}  // namespace tw
