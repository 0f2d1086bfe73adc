#pragma once
// Turns its object steadily: `vector` (degrees per axis) times `speed` every second, about its own
// axes or the world's. With `randomOffset` it starts at a random whole multiple of `vector`.
#include "platform/base/vector.h"
#include "platform/scene/component.h"

namespace tw {

class Rotator : public Behaviour {
public:
    enum class Space { World = 0, Self = 1 };
    TW_ENUM_IN_CLASS(Space, World, Self)

    float speed = 1.0f;
    Vector3 vector{0, 0, 90};
    bool randomOffset = false;
    Space space = Space::Self;

    void Fields(FieldVisitor& v) override;
    void Start() override;
    void FixedUpdate() override;  // it moves (or times) what can kill: in steps, at any frame rate
};

}  // namespace tw
