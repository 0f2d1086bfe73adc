/*
 * Looks up the other object's transform, or null when `gameObject` yields none.
 */
#include "platform/physics/collision2d.h"

#include "platform/scene/game_object.h"

namespace tw {

Transform* Collision2D::transform() const {
    GameObject* g = gameObject.get();
    return g ? g->transform() : nullptr;
}

}  // namespace tw
