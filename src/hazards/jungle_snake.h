#pragma once
// A snake with a head to each side. Its notifiers start a strike; the strike animation shows the
// head that strikes (LeftHeadActive / RightHeadActive) and calls Die when the bite lands.
#include <string>

#include "platform/scene/component.h"

namespace tw {

class Animator;

class JungleSnake : public Behaviour {
public:
    Ref<Animator> anim;  // on this object, so its events reach these operations
    Ref<GameObject> leftHead, rightHead;

    void Fields(FieldVisitor& v) override;
    static void Methods(MethodTable& m);
    void Awake() override;

    // Animation events.
    void LeftHeadActive();
    void RightHeadActive();
    void PlayAnim(std::string _animToPlay);
    void Die();
};

}  // namespace tw
