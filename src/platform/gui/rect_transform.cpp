#include "platform/gui/rect_transform.h"

#include <cmath>

#include "platform/scene/scene.h"

namespace tw {

RectTransform* RectTransformOf(const GameObject* g) { return g ? g->GetComponent<RectTransform>() : nullptr; }

RectTransform* RectTransform::parentRect() const {
    Transform* p = transform()->parent();
    return p ? RectTransformOf(p->gameObject()) : nullptr;
}

Vector2 RectTransform::ParentSize() const {
    RectTransform* p = parentRect();
    return p ? p->rect().size() : Vector2{};  // outside any canvas: stretched anchors add nothing
}

Rect RectTransform::rect() const { return RectWithin(ParentSize()); }

Rect RectTransform::RectWithin(Vector2 parentSize) const {
    Vector2 size = isRoot_ ? rootSize_ : Vector2::Scale(anchorMax - anchorMin, parentSize) + sizeDelta_;
    return {-pivot.x * size.x, -pivot.y * size.y, size.x, size.y};
}

Vector2 RectTransform::AnchorReference() const {
    RectTransform* p = parentRect();
    return p ? AnchorReferenceIn(p->rect()) : Vector2{};
}

Vector2 RectTransform::AnchorReferenceIn(const Rect& pr) const {
    Vector2 a{anchorMin.x + (anchorMax.x - anchorMin.x) * pivot.x, anchorMin.y + (anchorMax.y - anchorMin.y) * pivot.y};
    return {pr.x + pr.width * a.x, pr.y + pr.height * a.y};
}

// Position 10, size delta 100 and pivot 0.5 give offsets -40 and 60.
Vector2 RectTransform::offsetMin() const { return anchoredPosition_ - Vector2::Scale(sizeDelta_, pivot); }
Vector2 RectTransform::offsetMax() const {
    return anchoredPosition_ + Vector2::Scale(sizeDelta_, Vector2{1.0f - pivot.x, 1.0f - pivot.y});
}

void RectTransform::SetOffsetMin(Vector2 v) {
    Vector2 d = v - offsetMin();
    sizeDelta_ -= d;
    // Shifting the position keeps the opposite corner still. Moving the minimum from -40 to -30
    // gives size delta 90 and position 15, so offsetMax stays 15 + 45 = 60.
    anchoredPosition_ += Vector2::Scale(d, Vector2{1.0f - pivot.x, 1.0f - pivot.y});
    Apply();
}

void RectTransform::SetOffsetMax(Vector2 v) {
    Vector2 d = v - offsetMax();
    sizeDelta_ += d;
    anchoredPosition_ += Vector2::Scale(d, pivot);
    Apply();
}

void RectTransform::SetSizeWithCurrentAnchors(bool horizontal, float size) {
    Vector2 parent = ParentSize();
    // Inverts the sum in rect(), so that rect() then returns this size.
    if (horizontal) sizeDelta_.x = size - parent.x * (anchorMax.x - anchorMin.x);
    else sizeDelta_.y = size - parent.y * (anchorMax.y - anchorMin.y);
    Apply();
}

void RectTransform::SetAnchoredPosition(Vector2 p) {
    ReadBackMoves();
    anchoredPosition_ = p;
    Apply();
}
void RectTransform::SetSizeDelta(Vector2 s) {
    ReadBackMoves();
    sizeDelta_ = s;
    ApplyLayout();
}
void RectTransform::SetAnchors(Vector2 min, Vector2 max) {
    // Must come before the anchors change: an outside move is measured from the reference point
    // that the old anchors give.
    ReadBackMoves();
    anchorMin = min;
    anchorMax = max;
    ApplyLayout();
}
void RectTransform::SetPivot(Vector2 p) {
    ReadBackMoves();
    pivot = p;
    ApplyLayout();
}

void RectTransform::SetRootSize(Vector2 size) {
    isRoot_ = true;
    rootSize_ = size;
}

void RectTransform::ReadBackMoves() {
    Transform* t = transform();
    // ~0u means nothing has been written yet, so the stored values must not be replaced by the
    // Transform's. An equal version means no outside change.
    if (appliedVersion_ == ~0u || t->version() == appliedVersion_ || isRoot_) return;
    Vector3 lp = t->localPosition();
    anchoredPosition_ = Vector2{lp.x, lp.y} - AnchorReference();
    appliedVersion_ = t->version();
}

void RectTransform::Apply() {
    if (isRoot_) return;
    Transform* t = transform();
    Vector2 p = AnchorReference() + anchoredPosition_;
    Vector3 lp = t->localPosition();
    // Writes only on a real change and keeps z, which layout doesn't control.
    if (lp.x != p.x || lp.y != p.y) t->SetLocalPosition({p.x, p.y, lp.z});
    // Taken after the write, so our own change isn't later mistaken for an outside move.
    appliedVersion_ = t->version();
}

void RectTransform::ApplyLayout() {
    RectTransform* p = parentRect();
    ApplyLayoutWithin(p ? p->rect() : Rect{});  // no parent: no anchor offset, no stretch
}

// Top-down: each rectangle is worked out once from its parent's, so a walk costs one step per
// object instead of a climb to the root for every one (the whole canvas is laid out each frame).
void RectTransform::ApplyLayoutWithin(const Rect& parent) {
    Transform* t = transform();
    if (!isRoot_) {
        Vector2 anchor = AnchorReferenceIn(parent);
        if (appliedVersion_ != ~0u && t->version() != appliedVersion_) {
            Vector3 moved = t->localPosition();
            anchoredPosition_ = Vector2{moved.x, moved.y} - anchor;
        }
        Vector2 p = anchor + anchoredPosition_;
        Vector3 lp = t->localPosition();
        if (lp.x != p.x || lp.y != p.y) t->SetLocalPosition({p.x, p.y, lp.z});
        appliedVersion_ = t->version();
    }
    Rect mine = RectWithin(parent.size());
    // Hidden subtrees wait: nothing draws or hits them, and the walk that follows their showing
    // (at the latest this frame's, before anything is drawn) lays them out.
    for (Transform* c : t->children()) {
        GameObject* child = c->gameObject();
        if (!child->activeSelf()) continue;
        if (RectTransform* r = RectTransformOf(child)) r->ApplyLayoutWithin(mine);
    }
}

std::array<Vector3, 4> RectTransform::GetWorldCorners() const {
    Rect r = rect();
    Transform* t = transform();
    return {t->TransformPoint({r.xMin(), r.yMin(), 0}), t->TransformPoint({r.xMin(), r.yMax(), 0}),
            t->TransformPoint({r.xMax(), r.yMax(), 0}), t->TransformPoint({r.xMax(), r.yMin(), 0})};
}

bool RectTransform::ContainsWorldPoint(Vector2 p) const {
    auto c = GetWorldCorners();
    // Inside a convex quad: the point is on the same side of all four edges.
    float sign = 0;
    for (int i = 0; i < 4; ++i) {
        Vector2 a = c[i].xy(), b = c[(i + 1) % 4].xy();
        float cross = (b.x - a.x) * (p.y - a.y) - (b.y - a.y) * (p.x - a.x);
        // A point on an edge's line has no side there, so the other edges decide. Points on the
        // border therefore count as inside.
        if (std::fabs(cross) < 1e-6f) continue;
        // The first clear side sets the expected sign, so the test works for either winding, as
        // when a negative scale mirrors the rectangle.
        if (sign == 0) sign = cross;
        else if ((cross > 0) != (sign > 0)) return false;
    }
    // Still 0 if no edge gave a side, as with a rectangle collapsed to a point.
    return sign != 0;
}

void RectTransform::Fields(FieldVisitor& v) {
    v("anchorMin", anchorMin);
    v("anchorMax", anchorMax);
    v("pivot", pivot);
    v("anchoredPosition", anchoredPosition_);
    v("sizeDelta", sizeDelta_);
    appliedVersion_ = ~0u;  // loaded values win over the transform until the first layout
}

}  // namespace tw
