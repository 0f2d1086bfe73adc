/*
 * Init asks one hook for a character to put in the cage and shows the bars; the trigger handler
 * hides them and starts the rescue through a second hook.
 */
#include "world/rescue_cage.h"

#include "core/player_object.h"
#include "core/round_hooks.h"
#include "platform/physics/collider2d.h"
#include "platform/scene/game_object.h"
#include "platform/scene/scene.h"
#include "world/obstacle_hooks.h"

namespace tw {

void RescueCage::Fields(FieldVisitor& v) {
    Behaviour::Fields(v);
    v("characterLocator", characterLocator);
    v("cageArt", cageArt);
}

void RescueCage::Methods(MethodTable& m) { m.Add("Init", &RescueCage::Init); }

void RescueCage::Init() {
    PickupSanctuaryHook* sanctuary = PickupSanctuaryHook::instance;
    Transform* locator = characterLocator ? characterLocator.get() : transform();
    // The index is static, so each Init overwrites the previous cage's value, even with -1 when
    // there is no hook or no character.
    GameSkinIndex = sanctuary ? sanctuary->SpawnRescueCharacter(locator, true) : -1;
    if (GameSkinIndex == -1) {
        // Nobody to rescue: the cage goes at the end of this frame and its spawner owns nothing.
        gameObject()->scene()->Destroy(gameObject());
        return;
    }
    // Opening hides the bars, so a cage that is set up again needs them switched back on.
    if (cageArt) cageArt->SetActive(true);
}

void RescueCage::OnTriggerEnter2D(Collider2D& other) {
    if (other.gameObject()->layer() != Layers::NameToLayer("Player")) return;
    const PlayerObject* body = PlayerBodyOf(other.gameObject());
    if (!body || body->playerID != 1) return;  // only the main runner opens cages
    if (cageArt) cageArt->SetActive(false);
    if (SanctuaryHook* sanctuary = SanctuaryHook::instance) sanctuary->StartRescue();
}

}  // namespace tw
