#pragma once
// Shrinks the items of a scroll view as they near its edges: full size beyond
// edgeShrinkProximity from the nearer edge, down to minScale at the edge.
#include <vector>

#include "platform/anim/animator.h"
#include "platform/gui/scroll_rect.h"
#include "ui/scroll_directions.h"
#include "ui/scroll_shrink_item.h"

namespace tw {

class ScrollShrink : public Behaviour {
public:
    Directions direction = Directions::Horizontal;
    Ref<Animator> leftArrowAnim, rightArrowAnim;  // optional
    float edgeShrinkProximity = 100.0f;            // interface units
    float minScale = 0.0f;
    float maxScale = 1.0f;
    std::vector<Ref<ScrollShrinkItem>> scrollItems;

    // The scale of an item at p (its centre from the viewport's centre) in a viewport `half` wide.
    float ScaleAt(float p, float half) const;

    void OnEnable() override;
    void Update() override;
    void Fields(FieldVisitor& v) override;

private:
    Ref<ScrollRect> scroll_;
    Ref<RectTransform> content_, viewport_;
};

}  // namespace tw
