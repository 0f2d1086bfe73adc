/*
 * Resolves a touching object to its player body by searching up the hierarchy.
 */
#include "world/obstacle_hooks.h"

#include "core/player_object.h"
#include "platform/scene/game_object.h"

namespace tw {

PlayerObject* PlayerBodyOf(const GameObject* touching) {
    return touching ? touching->GetComponentInParent<PlayerObject>(true) : nullptr;
}

}  // namespace tw
