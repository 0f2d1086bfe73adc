#pragma once
// A viewport onto larger content that follows drags and keeps moving after a fling, slowing
// down at the deceleration rate. Other components on the same object get the drag
// notifications too (the carousel snaps on drag end).
#include "platform/gui/event_system.h"
#include "platform/gui/rect_transform.h"

namespace tw {

enum class MovementType { Unrestricted, Elastic, Clamped };
TW_ENUM(MovementType, Unrestricted, Elastic, Clamped)

class ScrollRect : public Behaviour, public IBeginDragHandler, public IDragHandler, public IEndDragHandler {
public:
    Ref<RectTransform> content;
    Ref<RectTransform> viewport;  // this object's rectangle when empty
    bool horizontal = true;
    bool vertical = true;
    MovementType movementType = MovementType::Elastic;
    float elasticity = 0.1f;
    bool inertia = true;
    float decelerationRate = 0.135f;  // share of the speed left after one second

    Vector2 velocity() const { return velocity_; }
    void SetVelocity(Vector2 v) { velocity_ = v; }
    void StopMovement() { velocity_ = {}; }
    bool dragging() const { return dragging_; }
    // 0 at the left/bottom end of the content, 1 at the right/top end.
    Vector2 normalizedPosition() const;
    void SetNormalizedPosition(Vector2 p);
    float horizontalNormalizedPosition() const { return normalizedPosition().x; }

    void OnBeginDrag(PointerEventData& e) override;
    void OnDrag(PointerEventData& e) override;
    void OnEndDrag(PointerEventData& e) override;
    void LateUpdate() override;
    void Fields(FieldVisitor& v) override;

private:
    RectTransform* View() const;
    // How far the content is outside the viewport on each axis (0 when within).
    Vector2 Overshoot(Vector2 contentPosition) const;
    void MoveContent(Vector2 anchored);

    Vector2 velocity_;
    bool dragging_ = false;
    Vector2 pointerStart_;
    Vector2 contentStart_;
    Vector2 previousPosition_;
    float scale_ = 1.0f;  // screen pixels per content unit, measured at drag start
};

}  // namespace tw
