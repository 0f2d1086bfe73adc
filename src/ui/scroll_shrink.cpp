/*
 * OnEnable finds the content, the viewport and the items, and re-anchors the content so that local
 * positions can be measured from the viewport's centre. Update then adds each item's position to
 * the content's along the chosen axis and turns the sum into a scale through ScaleAt. Items are
 * collected only in OnEnable, so a later addition is picked up at the next enable.
 */
#include "ui/scroll_shrink.h"

#include <algorithm>

#include "platform/scene/game_object.h"
#include "platform/scene/transform.h"

namespace tw {

void ScrollShrink::Fields(FieldVisitor& v) {
    Behaviour::Fields(v);
    v("direction", direction);
    v("leftArrowAnim", leftArrowAnim);
    v("rightArrowAnim", rightArrowAnim);
    v("edgeShrinkProximity", edgeShrinkProximity);
    v("minScale", minScale);
    v("maxScale", maxScale);
}

void ScrollShrink::OnEnable() {
    scroll_ = GetComponent<ScrollRect>();
    ScrollRect* scroll = scroll_.get();
    if (!scroll) return;
    content_ = scroll->content;
    // A scroll view with no viewport of its own is measured by this object's rectangle.
    viewport_ = scroll->viewport ? scroll->viewport : Ref<RectTransform>(GetComponent<RectTransform>());
    RectTransform* content = content_.get();
    RectTransform* viewport = viewport_.get();
    if (!content || !viewport) return;
    // Items are measured from the viewport's centre, and from the content's start edge.
    content->SetAnchors({0.5f, 0.5f}, {0.5f, 0.5f});
    if (direction == Directions::Vertical) {
        content->SetPivot({content->pivot.x, 1.0f});
        viewport->SetPivot({viewport->pivot.x, 0.5f});
    } else {
        content->SetPivot({0.0f, content->pivot.y});
        viewport->SetPivot({0.5f, viewport->pivot.y});
    }
    scrollItems.clear();
    for (ScrollShrinkItem* item : content->gameObject()->GetComponentsInChildren<ScrollShrinkItem>(true))
        scrollItems.emplace_back(item);
}

float ScrollShrink::ScaleAt(float p, float half) const {
    // With half = 200 and a proximity of 100, an item at p = 150 is 50 from the nearer edge and
    // scales to 0.5. Past the edge the distance is negative and clamps to 0, giving minScale. A
    // proximity of zero or less counts as 1 to avoid dividing by zero, and minScale must not
    // exceed maxScale, as std::clamp requires.
    const float distance = std::min(half + p, half - p);
    const float proximity = edgeShrinkProximity > 0 ? edgeShrinkProximity : 1.0f;
    return std::clamp(std::clamp(distance, 0.0f, proximity) / proximity, minScale, maxScale);
}

void ScrollShrink::Update() {
    RectTransform* content = content_.get();
    RectTransform* viewport = viewport_.get();
    if (!content || !viewport) return;
    const int axis = direction == Directions::Vertical ? 1 : 0;
    const Rect view = viewport->rect();
    const float half = (axis == 0 ? view.width : view.height) * 0.5f;
    const Vector3 c = content->transform()->localPosition();
    for (const Ref<ScrollShrinkItem>& ref : scrollItems) {
        ScrollShrinkItem* item = ref.get();
        if (!item) continue;
        const Vector3 at = item->transform()->localPosition();
        // The sum of two local positions leaves out any parent in between, so items belong
        // directly under the content.
        const float p = axis == 0 ? at.x + c.x : at.y + c.y;
        item->SetScale(ScaleAt(p, half));
    }
    if (Animator* a = leftArrowAnim.get()) a->SetTrigger("Off");
    if (Animator* a = rightArrowAnim.get()) a->SetTrigger("Off");
}

}  // namespace tw
