/*
 * OnEnable measures the frame and collects the items. Update then finds each item's place along
 * the chosen axis, hands it the scale from ScaleAt and triggers the arrows from the flags gathered
 * on the way. ScaleAt only ever raises a flag, so one item near an end is enough to turn that
 * arrow on. A frame resized later is measured again at the next enable.
 */
#include "ui/shrink_scroll_edge_items.h"

#include <algorithm>

#include "platform/scene/game_object.h"
#include "platform/scene/transform.h"

namespace tw {

void ShrinkScrollEdgeItems::Fields(FieldVisitor& v) {
    Behaviour::Fields(v);
    v("direction", direction);
    v("frameRect", frameRect);
    v("containerRect", containerRect);
    v("leftArrowAnim", leftArrowAnim);
    v("rightArrowAnim", rightArrowAnim);
    v("edgeShrinkProximity", edgeShrinkProximity);
}

void ShrinkScrollEdgeItems::OnEnable() {
    leftLimit = 0.0f;
    if (RectTransform* frame = frameRect.get())
        rightLimit = direction == Directions::Vertical ? frame->rect().height : frame->rect().width;
    scrollItems.clear();
    if (RectTransform* container = containerRect.get())
        for (ScollShrinkItem* item : container->gameObject()->GetComponentsInChildren<ScollShrinkItem>(true))
            scrollItems.emplace_back(item);
}

float ShrinkScrollEdgeItems::ScaleAt(float b, bool& leftArrow, bool& rightArrow) const {
    const float p = edgeShrinkProximity > 0 ? edgeShrinkProximity : 1.0f;
    if (b < leftLimit + p) {
        // With leftLimit 0 and p = 100, b = 100 would give 0.5, which meets the middle stretch
        // without a jump; b = 80 gives 0.3, and from 50 down the scale is 0.
        const float s = std::clamp((b - leftLimit) / p - 0.5f, 0.0f, 1.0f);
        if (s <= 0.1f) leftArrow = true;
        return s;
    }
    if (b > rightLimit - p) {
        // Mirrors the start: with rightLimit 600 and p = 100, b = 520 gives 0.7 and the scale
        // reaches 1 at 550.
        const float s = std::clamp(1.5f + (b - rightLimit) / p, 0.0f, 1.0f);
        if (s >= 0.9f) rightArrow = true;
        return s;
    }
    return 0.5f;
}

void ShrinkScrollEdgeItems::Update() {
    // Cleared before the early return, so the arrow accessors read false when the frame or
    // container is missing.
    left_ = right_ = false;
    RectTransform* frame = frameRect.get();
    RectTransform* container = containerRect.get();
    if (!frame || !container) return;
    const bool vertical = direction == Directions::Vertical;
    const Vector3 c = container->transform()->localPosition();
    const Vector3 f = frame->transform()->localPosition();
    for (const Ref<ScollShrinkItem>& ref : scrollItems) {
        ScollShrinkItem* item = ref.get();
        if (!item) continue;
        const Vector3 i = item->transform()->localPosition();
        // Subtracting local positions works only while container and frame share a parent.
        const float b = vertical ? c.y + i.y - f.y : c.x + i.x - f.x;
        item->SetScale(ScaleAt(b, left_, right_));
    }
    if (Animator* a = leftArrowAnim.get()) a->SetTrigger(left_ ? "On" : "Off");
    if (Animator* a = rightArrowAnim.get()) a->SetTrigger(right_ ? "On" : "Off");
}

}  // namespace tw
