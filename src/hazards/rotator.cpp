/*
 * Adds a small turn to the transform every fixed step, after an optional random one in Start.
 */
#include "hazards/rotator.h"

#include "platform/base/random.h"
#include "platform/scene/time.h"

namespace tw {

void Rotator::Fields(FieldVisitor& v) {
    Behaviour::Fields(v);
    v("speed", speed);
    v("vector", vector);
    v("randomOffset", randomOffset);
    v("space", space);
}

void Rotator::Start() {
    // A draw of 90 with vector (0, 0, 90) gives 8100 degrees, the same as 180.
    if (randomOffset) transform()->Rotate(vector * static_cast<float>(Random::Range(0, 360)), space == Space::World);
}

void Rotator::FixedUpdate() { transform()->Rotate(vector * (speed * Time::deltaTime), space == Space::World); }

}  // namespace tw
