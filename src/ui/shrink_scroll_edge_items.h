#pragma once
// Edge scales for the items of a moving container inside a frame: 0.5 in the middle stretch,
// easing to 0 and 1 at the two ends, with an arrow shown at an end that still hides items.
#include <vector>

#include "platform/anim/animator.h"
#include "platform/gui/rect_transform.h"
#include "ui/scoll_shrink_item.h"
#include "ui/scroll_directions.h"

namespace tw {

class ShrinkScrollEdgeItems : public Behaviour {
public:
    Directions direction = Directions::Horizontal;
    Ref<RectTransform> frameRect, containerRect;
    Ref<Animator> leftArrowAnim, rightArrowAnim;
    float edgeShrinkProximity = 100.0f;
    float leftLimit = 0.0f, rightLimit = 0.0f;
    std::vector<Ref<ScollShrinkItem>> scrollItems;

    // The scale at b (the item's place from the frame's start); sets the arrow flags it implies.
    float ScaleAt(float b, bool& leftArrow, bool& rightArrow) const;
    bool leftArrowShown() const { return left_; }
    bool rightArrowShown() const { return right_; }

    void OnEnable() override;
    void Update() override;
    void Fields(FieldVisitor& v) override;

private:
    bool left_ = false, right_ = false;
};

}  // namespace tw
