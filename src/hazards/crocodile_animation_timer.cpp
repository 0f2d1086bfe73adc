#include "hazards/crocodile_animation_timer.h"

#include <algorithm>

#include "platform/anim/animator.h"
#include "platform/physics/collider2d.h"
#include "platform/scene/game_object.h"
#include "platform/scene/time.h"
#include "platform/scene/transform.h"

namespace tw {

void CrocodileAnimationTimer::Fields(FieldVisitor& v) {
    Behaviour::Fields(v);
    v("openTimer", openTimer);
    v("closeTimer", closeTimer);
    v("m_anim", m_anim);
    v("openAnim", openAnim);
    v("closeAnim", closeAnim);
    v("openLayer", openLayer);
    v("closeLayer", closeLayer);
    v("collideBobble", collideBobble);
    v("touchingTimer", touchingTimer);
}

void CrocodileAnimationTimer::Start() {
    openTimer.SetCallback([this] {
        if (m_anim) m_anim->Play(openAnim);
        closeTimer.Reset();
        gameObject()->SetLayer(openLayer);
    });
    closeTimer.SetCallback([this] {
        if (m_anim) m_anim->Play(closeAnim);
        openTimer.Reset();
        gameObject()->SetLayer(closeLayer);
    });
    // The cycle begins with the opening timer. The object keeps the layer it came with until the
    // first callback runs.
    openTimer.Reset();
    col = GetComponent<Collider2D>();
    if (col) defaultColliderOffset = col->offset();
    Remember();
}

void CrocodileAnimationTimer::Remember() {
    currentPos = transform()->position();
    startingPos = currentPos.y;
}

void CrocodileAnimationTimer::FixedUpdate() {
    const float dt = Time::deltaTime;
    if (col && col->IsTouchingLayers(LayerMask::GetMask({"Player"}))) {
        touchingTimer += dt;
    } else {
        touchingTimer -= dt;
        openTimer.Update(dt);
        closeTimer.Update(dt);
    }
    touchingTimer = std::clamp(touchingTimer, 0.0f, 1.0f);
    currentPos = transform()->position();
    const float y = startingPos + collideBobble.Evaluate(touchingTimer);
    transform()->SetPosition({currentPos.x, y, currentPos.z});
    if (col) col->SetOffset(defaultColliderOffset + Vector2(0, startingPos - y));
}

void CrocodileAnimationTimer::OnEnable() {
    Remember();
    touchingTimer = 0.0f;
}

// The resting height is put back here because OnEnable takes the current height as the new base; a
// sunken one would otherwise become permanent.
void CrocodileAnimationTimer::OnDisable() {
    const Vector3 p = transform()->position();
    transform()->SetPosition({p.x, startingPos, p.z});
    if (col) col->SetOffset(defaultColliderOffset);
    touchingTimer = 0.0f;
}

}  // namespace tw
