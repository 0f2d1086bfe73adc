#pragma once
// A crocodile lying in wait with its jaws open or shut. Its notifiers ask it to snap when
// something comes near; the animations tell it when the jaws are open (SetOpen) and when the
// bite lands (Die), which kills the player.
#include <string>

#include "platform/scene/component.h"

namespace tw {

class Animator;

class JungleCrocSnapping : public Behaviour {
public:
    static constexpr const char* FlatCloseState = "Flat_Close";

    bool IsOpen = false;
    Ref<Animator> anim;  // on this object, so its events reach these operations

    void Fields(FieldVisitor& v) override;
    static void Methods(MethodTable& m);
    void Awake() override;

    // Animation events.
    void SetOpen(int val);
    void PlayAnim(std::string _anim);
    void SetTrigger(std::string _trigger);
    void Die();
};

}  // namespace tw
