#pragma once
// One item of a ScrollShrink view: scaled by its animator's "Scale", or directly when it has none.
#include "platform/anim/animator.h"
#include "platform/gui/rect_transform.h"

namespace tw {

class ScrollShrinkItem : public Behaviour {
public:
    Ref<Animator> anim;  // optional, with a float "Scale"

    RectTransform* rect() const { return GetComponent<RectTransform>(); }
    void SetScale(float scale);
    void Fields(FieldVisitor& v) override;
};

}  // namespace tw
