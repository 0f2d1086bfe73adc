#pragma once
// One item of a ShrinkScrollEdgeItems container (the name is the content's): its animator's
// "Scale" takes the edge scale while the item is active.
#include "platform/anim/animator.h"

namespace tw {

class ScollShrinkItem : public Behaviour {
public:
    Ref<Animator> anim;

    void SetScale(float scale);
    void Awake() override;
    void Fields(FieldVisitor& v) override;
};

}  // namespace tw
