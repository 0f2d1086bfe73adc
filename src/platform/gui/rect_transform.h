#pragma once
// Interface layout: a rectangle placed inside its parent's rectangle by anchors, a pivot, an
// anchored position and a size delta. It drives its object's Transform (x and y of the local
// position); a move of that Transform by other code is read back into the anchored position.
#include <array>

#include "platform/base/rect.h"
#include "platform/scene/component.h"

namespace tw {

class RectTransform final : public Component {
public:
    Vector2 anchorMin{0.5f, 0.5f};
    Vector2 anchorMax{0.5f, 0.5f};
    Vector2 pivot{0.5f, 0.5f};

    Vector2 anchoredPosition() const { return anchoredPosition_; }
    void SetAnchoredPosition(Vector2 p);
    Vector2 sizeDelta() const { return sizeDelta_; }
    void SetSizeDelta(Vector2 s);
    void SetAnchors(Vector2 min, Vector2 max);
    void SetPivot(Vector2 p);

    // Offsets of the lower-left and upper-right corners from their anchors.
    Vector2 offsetMin() const;
    Vector2 offsetMax() const;
    void SetOffsetMin(Vector2 v);
    void SetOffsetMax(Vector2 v);
    void SetSizeWithCurrentAnchors(bool horizontal, float size);

    // The rectangle in this object's own space, relative to its pivot.
    Rect rect() const;
    // Lower-left, upper-left, upper-right, lower-right, in world space (screen pixels under an
    // overlay canvas).
    std::array<Vector3, 4> GetWorldCorners() const;
    // Whether a world-space point (z ignored) lies inside the rotated, scaled rectangle.
    bool ContainsWorldPoint(Vector2 p) const;

    // Whether the layout has been written into the Transform since the fields were loaded.
    bool applied() const { return appliedVersion_ != ~0u; }
    RectTransform* parentRect() const;
    // The root of a canvas has no parent rectangle; the canvas gives it its size.
    void SetRootSize(Vector2 size);

    // Writes the layout into this Transform, then the children's.
    void ApplyLayout();
    void Fields(FieldVisitor& v) override;

private:
    Vector2 ParentSize() const;
    Vector2 AnchorReference() const;  // the anchor point for the pivot, in the parent's space
    Vector2 AnchorReferenceIn(const Rect& parent) const;
    Rect RectWithin(Vector2 parentSize) const;
    void ApplyLayoutWithin(const Rect& parent);
    void Apply();
    void ReadBackMoves();

    Vector2 anchoredPosition_;
    Vector2 sizeDelta_{100.0f, 100.0f};
    bool isRoot_ = false;
    Vector2 rootSize_;
    uint32_t appliedVersion_ = ~0u;
};

RectTransform* RectTransformOf(const GameObject* g);

}  // namespace tw
