#pragma once
// A platform that gives way: `delay` seconds after a player body first touches it, its moving
// part drops with growing speed (and its animator gets a trigger, for a crumble or a shake).
// Activation puts it back where it was made.
#include <string>

#include "platform/base/vector.h"
#include "platform/scene/component.h"

namespace tw {

class Animator;

class FallingPlatform : public Behaviour {
public:
    // Editor data.
    Ref<Transform> mainTransform;  // the moving part
    float delay = 0.3f;
    float gravity = 25.0f;
    Ref<Animator> animator;
    std::string animTriggerName;

    // Run-time state.
    Vector3 initPos;
    bool falling = false;
    float fallSpeed = 0.0f;

    void Fields(FieldVisitor& v) override;
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void FixedUpdate() override;  // it moves (or times) what can kill: in steps, at any frame rate
    void OnCollisionEnter2D(Collision2D& collision) override;

private:
    void StartFalling();
    bool fallPending_ = false;  // a touch has started the countdown
    float fallIn_ = 0.0f;       // what is left of it
};

}  // namespace tw
