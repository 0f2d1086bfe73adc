#pragma once
// A rock in a cave ceiling. When a player body walks into its notifier's trigger it starts to
// shake and drops along its own down axis for `fallTime` seconds, then stays where it is.
#include "platform/scene/component.h"

namespace tw {

class FallingRockNotifier;
class Rotator;

class FallingRock : public Behaviour {
public:
    enum class State { Idle = 0, Falling = 1 };
    TW_ENUM_IN_CLASS(State, Idle, Falling)

    // Editor data.
    float fallTime = 0.75f;
    float fallSpeed = 8.0f;
    Ref<Rotator> rotator;            // shakes it while it falls
    Ref<FallingRockNotifier> noti;

    // Run-time state.
    float timeTracker = 0.0f;
    State state = State::Idle;

    void Fields(FieldVisitor& v) override;
    static void Methods(MethodTable& m);
    void FixedUpdate() override;  // it moves (or times) what can kill: in steps, at any frame rate

    void ResetObject();
    void SetStateActive();
    // ResetObject on every rock in the copy and below it, inactive ones included.
    static void ResetAllIn(GameObject* root);
};

}  // namespace tw
