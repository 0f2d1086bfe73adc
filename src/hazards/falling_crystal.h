#pragma once
// A crystal hanging over the course. It waits disabled until its notifier sees something enter
// the trigger below it, then drops at a steady speed; when a short ray finds the ground it bursts
// (a pooled effect), stops hurting and sinks on for a moment before it stops.
#include <string>

#include "platform/scene/component.h"
#include "platform/scene/layers.h"

namespace tw {

class Collider2D;

class FallingCrystal : public Behaviour {
public:
    static constexpr float kRayLength = 3.0f;
    static constexpr float kSinkTime = 0.5f;

    // Editor data.
    float fallSpeed = 10.0f;
    Ref<Collider2D> m_collider;
    Ref<GameObject> container;  // parent for the impact effects
    Ref<GameObject> pfxPrefab;  // the impact effect template
    std::string audioToPlay;    // empty: none
    LayerMask layer;            // what it lands on

    // Run-time state.
    float currentTimeTracker = kSinkTime;
    bool triggerTimer = false;

    void Fields(FieldVisitor& v) override;
    static void Methods(MethodTable& m);
    void FixedUpdate() override;  // it moves (or times) what can kill: in steps, at any frame rate

    void ResetObject();
    // ResetObject on every crystal in the copy and below it, inactive ones included.
    static void ResetAllIn(GameObject* root);

private:
    void Land();
};

}  // namespace tw
