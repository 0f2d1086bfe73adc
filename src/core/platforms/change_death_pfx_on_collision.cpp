/*
 * Passes the zone's colour range to the player body that enters its trigger. The body is looked up
 * through the collider's parents, and colliders without one are ignored.
 */
#include "core/platforms/change_death_pfx_on_collision.h"

#include "core/player_object.h"
#include "platform/physics/collider2d.h"
#include "platform/scene/game_object.h"

namespace tw {

void ChangeDeathPFXOnCollision::Fields(FieldVisitor& v) {
    Behaviour::Fields(v);
    v("minColor", minColor);
    v("maxColor", maxColor);
}

void ChangeDeathPFXOnCollision::OnTriggerEnter2D(Collider2D& other) {
    if (PlayerObject* body = other.gameObject()->GetComponentInParent<PlayerObject>(true))
        body->RecolourDeathPFX(minColor, maxColor);
}

}  // namespace tw
