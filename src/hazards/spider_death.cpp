/*
 * Catches player bodies that touch the trigger, drags them along and has both players killed when
 * the death timer reports true. OnTriggerEnter2D adds a body to deadPlayers and marks it dying;
 * FixedUpdate then moves the grab collider and every held body by posDiff. Nothing here lets go of
 * a single body: the list is emptied only in OnDisable, which also resets the timer and the
 * collider's offset.
 */
#include "hazards/spider_death.h"

#include <algorithm>

#include "core/player_controller.h"
#include "core/player_object.h"
#include "platform/physics/collider2d.h"
#include "platform/physics/rigidbody2d.h"
#include "platform/scene/game_object.h"
#include "platform/scene/layers.h"
#include "platform/scene/time.h"
#include "platform/scene/transform.h"

namespace tw {

void SpiderDeath::Fields(FieldVisitor& v) {
    Behaviour::Fields(v);
    v("deathTimer", deathTimer);
    v("posDiff", posDiff);
    v("m_col", m_col);
}

void SpiderDeath::Awake() {
    if (!m_col) m_col = GetComponent<Collider2D>();
    if (m_col) defaultOffset = m_col->offset();
}

int SpiderDeath::HeldCount() const {
    // Entries whose player object is gone stay in the list, so this can be less than its size.
    return static_cast<int>(std::count_if(deadPlayers.begin(), deadPlayers.end(), [](const auto& p) { return bool(p); }));
}

PlayerObject* SpiderDeath::PlayerBehind(GameObject* object) {
    if (!object) return nullptr;
    for (PlayerObject* p : PlayerObject::players)
        if (p && p->gameObject() == object) return p;
    return nullptr;
}

void SpiderDeath::OnTriggerEnter2D(Collider2D& other) {
    GameObject* object = other.gameObject();
    if (Layers::LayerToName(object->layer()) != "Player") return;
    PlayerObject* body = PlayerBehind(object);
    // The collider may sit on a child object, so the object carrying its rigidbody is tried next.
    if (!body && other.attachedRigidbody()) body = PlayerBehind(other.attachedRigidbody()->gameObject());
    if (!body) return;
    // A body with several colliders can enter more than once; a second entry would move it twice
    // per step and speed up the timer.
    for (const Ref<PlayerObject>& held : deadPlayers)
        if (held == body) return;
    deadPlayers.emplace_back(body);
    body->SetDying();
}

void SpiderDeath::FixedUpdate() {
    const float dt = Time::fixedDeltaTime;
    if (Collider2D* grab = m_col.get()) {
        const Vector3 s = transform()->localScale();
        // A flat scale would divide by zero; such an axis drifts unscaled.
        const Vector2 step{s.x != 0.0f ? posDiff.x / s.x : posDiff.x, s.y != 0.0f ? posDiff.y / s.y : posDiff.y};
        grab->SetOffset(grab->offset() + step);
    }
    for (size_t i = 0; i < deadPlayers.size(); ++i) {
        PlayerObject* body = deadPlayers[i].get();
        if (!body) continue;
        body->transform()->SetPosition(body->transform()->position() + Vector3(posDiff));
        if (deathTimer.Update(dt) && PlayerController::instance)
            PlayerController::instance->KillBothPlayers("Grabbed by spider");
    }
}

void SpiderDeath::OnDisable() {
    deadPlayers.clear();
    deathTimer.Reset();
    // A spider taken from the pool again starts with its grab where it was made.
    if (m_col) m_col->SetOffset(defaultOffset);
}

}  // namespace tw
