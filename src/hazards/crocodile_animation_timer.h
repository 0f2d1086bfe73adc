#pragma once
// A crocodile that opens and closes its jaws on two alternating timers, switching its physics
// layer with them (so it is safe to stand on only while closed). While a player body stands on
// it, the timers wait and the crocodile sinks a little under the weight; its collider stays put.
#include <string>

#include "platform/anim/curve.h"
#include "platform/base/vector.h"
#include "platform/scene/component.h"
#include "util/timer.h"

namespace tw {

class Animator;
class Collider2D;

class CrocodileAnimationTimer : public Behaviour {
public:
    // Editor data.
    Timer openTimer;   // runs while closed; when it expires the jaws open
    Timer closeTimer;  // runs while open; when it expires the jaws close
    Ref<Animator> m_anim;
    std::string openAnim = "Open", closeAnim = "Close";
    std::string openLayer = "Death", closeLayer = "Ground";
    AnimationCurve collideBobble;  // touchingTimer 0..1 -> y offset

    // Run-time state.
    Ref<Collider2D> col;
    Vector2 defaultColliderOffset;
    float touchingTimer = 0.0f;
    float startingPos = 0.0f;  // y
    Vector3 currentPos;

    void Fields(FieldVisitor& v) override;

    void Start() override;
    void FixedUpdate() override;  // it moves (or times) what can kill: in steps, at any frame rate
    void OnEnable() override;
    void OnDisable() override;

private:
    void Remember();
};

}  // namespace tw
