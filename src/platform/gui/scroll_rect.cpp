/*
 * Moves content under a viewport by dragging, coasting and springing back. OnBeginDrag records the
 * starting point, OnDrag places the content relative to it, and LateUpdate measures speed during
 * the drag and uses it after release. These moves and SetNormalizedPosition all end in
 * MoveContent, which holds locked axes still and applies clamping. Overshoot supplies the
 * correction for both clamping and springing.
 */
#include "platform/gui/scroll_rect.h"

#include <cmath>

#include "platform/scene/time.h"

namespace tw {

RectTransform* ScrollRect::View() const {
    if (RectTransform* v = viewport.get()) return v;
    return RectTransformOf(gameObject());
}

Vector2 ScrollRect::Overshoot(Vector2 pos) const {
    RectTransform* c = content.get();
    RectTransform* v = View();
    if (!c || !v) return {};
    Rect cr = c->rect(), vr = v->rect();
    // Tests a position without moving there, by shifting the current edges by the difference.
    // Local position is compared directly with the view's rectangle, so the content should be an
    // unscaled direct child of the view.
    Vector2 delta = pos - c->anchoredPosition();
    Vector3 lp = c->transform()->localPosition();
    Vector2 min{lp.x + delta.x + cr.xMin(), lp.y + delta.y + cr.yMin()};
    Vector2 max{min.x + cr.width, min.y + cr.height};
    auto axis = [](float cmin, float cmax, float vmin, float vmax) {
        if (cmax - cmin < vmax - vmin) {  // smaller than the view: keep it at the start
            return cmin - vmin;
        }
        // Subtracting the result brings the edge back. For a view from 0 to 100, content from 10
        // to 210 gives 10, and content from -150 to 50 gives -50.
        if (cmin > vmin) return cmin - vmin;
        if (cmax < vmax) return cmax - vmax;
        return 0.0f;
    };
    return {horizontal ? axis(min.x, max.x, vr.xMin(), vr.xMax()) : 0.0f,
            vertical ? axis(min.y, max.y, vr.yMin(), vr.yMax()) : 0.0f};
}

void ScrollRect::MoveContent(Vector2 anchored) {
    RectTransform* c = content.get();
    if (!c) return;
    Vector2 cur = c->anchoredPosition();
    if (!horizontal) anchored.x = cur.x;
    if (!vertical) anchored.y = cur.y;
    if (movementType == MovementType::Clamped) anchored -= Overshoot(anchored);
    // An unchanged position is not written, which spares the Transform a needless update.
    if (!(anchored == cur)) c->SetAnchoredPosition(anchored);
}

Vector2 ScrollRect::normalizedPosition() const {
    RectTransform* c = content.get();
    RectTransform* v = View();
    if (!c || !v) return {};
    Rect cr = c->rect(), vr = v->rect();
    Vector3 lp = c->transform()->localPosition();
    auto axis = [](float cmin, float csize, float vmin, float vsize) {
        float range = csize - vsize;
        // Content 300 wide in a view of 100 has a range of 200; with its left edge 50 before the
        // view's, the result is 0.25. Content that fits gives 0.
        return range <= 0 ? 0.0f : (vmin - cmin) / range;
    };
    return {axis(lp.x + cr.xMin(), cr.width, vr.xMin(), vr.width), axis(lp.y + cr.yMin(), cr.height, vr.yMin(), vr.height)};
}

void ScrollRect::SetNormalizedPosition(Vector2 p) {
    RectTransform* c = content.get();
    RectTransform* v = View();
    if (!c || !v) return;
    Vector2 now = normalizedPosition();
    Rect cr = c->rect(), vr = v->rect();
    Vector2 pos = c->anchoredPosition();
    // Content moves against the scroll direction: going from 0.25 to 0.75 over a range of 200
    // shifts it by -100.
    if (cr.width > vr.width) pos.x -= (p.x - now.x) * (cr.width - vr.width);
    if (cr.height > vr.height) pos.y -= (p.y - now.y) * (cr.height - vr.height);
    MoveContent(pos);
}

void ScrollRect::OnBeginDrag(PointerEventData& e) {
    if (!content) return;
    dragging_ = true;
    velocity_ = {};
    pointerStart_ = e.position;
    contentStart_ = content->anchoredPosition();
    previousPosition_ = contentStart_;
    Vector3 s = content->transform()->lossyScale();
    // A scale near zero becomes 1, because OnDrag divides by it.
    scale_ = std::fabs(s.x) > 1e-6f ? std::fabs(s.x) : 1.0f;
}

void ScrollRect::OnDrag(PointerEventData& e) {
    if (!dragging_ || !content) return;
    // Measured from the drag's start, not from the last event, so the elastic reduction below
    // doesn't build up. At scale 2, 50 pixels move the content 25 units.
    Vector2 target = contentStart_ + (e.position - pointerStart_) / scale_;
    if (movementType == MovementType::Elastic) {
        // Past the edge the content follows at a fraction of the finger.
        Vector2 over = Overshoot(target);
        target -= over * 0.5f;
    }
    MoveContent(target);
}

// velocity_ is kept, and LateUpdate coasts on it.
void ScrollRect::OnEndDrag(PointerEventData&) { dragging_ = false; }

void ScrollRect::LateUpdate() {
    RectTransform* c = content.get();
    if (!c || !c->applied()) return;  // loaded but not laid out yet: sizes mean nothing
    float dt = Time::unscaledDeltaTime;
    // Also protects the division by dt below.
    if (dt <= 0) return;
    Vector2 pos = c->anchoredPosition();
    if (dragging_) {
        if (inertia) {
            Vector2 measured = (pos - previousPosition_) / dt;
            // Blends towards the measured speed to even out jitter: with dt 0.02 the weight is
            // 0.2, so 0 and a measured 500 give 100. From 0.1 s upwards the measured speed is
            // taken whole.
            velocity_ = velocity_ + (measured - velocity_) * Mathf::Clamp01(dt * 10.0f);
        }
        previousPosition_ = pos;
        return;
    }
    Vector2 over = Overshoot(pos);
    for (int axis = 0; axis < 2; ++axis) {
        float& v = axis == 0 ? velocity_.x : velocity_.y;
        float& p = axis == 0 ? pos.x : pos.y;
        float o = axis == 0 ? over.x : over.y;
        if (movementType == MovementType::Elastic && o != 0.0f) {
            // Spring back over about `elasticity` seconds.
            float k = Mathf::Clamp01(dt / std::max(elasticity, 1e-3f));
            // With dt 0.02 and elasticity 0.1, a fifth of the remaining overshoot goes in this
            // step. The speed is zeroed so that it can't push the content out again.
            p -= o * k;
            v = 0.0f;
        } else if (inertia) {
            // The power makes the decay independent of frame rate: at 0.135, a speed of 1000 is
            // 135 after one second, however many steps that took.
            v *= std::pow(decelerationRate, dt);
            // Decay alone never reaches zero, so movement under one unit per second is stopped.
            if (std::fabs(v) < 1.0f) v = 0.0f;
            p += v * dt;
        } else {
            v = 0.0f;
        }
    }
    MoveContent(pos);
    previousPosition_ = c->anchoredPosition();
}

void ScrollRect::Fields(FieldVisitor& v) {
    Behaviour::Fields(v);
    v("content", content);
    v("viewport", viewport);
    v("horizontal", horizontal);
    v("vertical", vertical);
    v("movementType", movementType);
    v("elasticity", elasticity);
    v("inertia", inertia);
    v("decelerationRate", decelerationRate);
}

}  // namespace tw
