/*
 * Turns one marker into one placed obstacle. Activation enters through SpawnObjectIfNotTrigger,
 * which settles the random pickup kind first; a trigger zone calls SpawnObject directly.
 * SpawnObject fetches the template, takes a pooled copy, positions it and lets SetUp pass on the
 * editor data. currentObstacle ties the calls together: while it is set nothing more is placed,
 * and GetCurrentObstacle clears it for the next use.
 */
#include "world/obstacle_spawner.h"

#include "core/game_controller.h"
#include "hazards/falling_crystal.h"
#include "hazards/falling_rock.h"
#include "hazards/flying_dragon.h"
#include "hazards/jumping_enemy.h"
#include "hazards/jungle_rolling_rock.h"
#include "hazards/waypoint_nav.h"
#include "platform/base/log.h"
#include "platform/physics/physics2d.h"
#include "platform/scene/game_object.h"
#include "util/pool_manager.h"
#include "util/stored_keys.h"
#include "util/bezier_curve.h"
#include "world/ground_spawner.h"
#include "world/obstacle_art.h"
#include "world/obstacle_hooks.h"
#include "world/obstacle_manager.h"
#include "world/platform_switcher.h"
#include "world/rescue_cage.h"

namespace tw {

// Only editor data is visited; randomSelection and currentObstacle belong to the run and are left
// out.
void ObstacleSpawner::Fields(FieldVisitor& v) {
    Behaviour::Fields(v);
    v("obstacle", obstacle);
    v("spawnFromTrigger", spawnFromTrigger);
    v("jumpAnimCurve", jumpAnimCurve);
    v("flipOnDescent", flipOnDescent);
    v("jumpInterval", jumpInterval);
    v("initialJumpTimeOffset", initialJumpTimeOffset);
    v("waypointOne", waypointOne);
    v("waypointTwo", waypointTwo);
    v("curve", curve);
    v("dragonLength", dragonLength);
    v("dragonWaveHeight", dragonWaveHeight);
    v("dragonWaveLength", dragonWaveLength);
    v("dragonLineSmoothess", dragonLineSmoothess);
    v("dragonFlyingSpeed", dragonFlyingSpeed);
}

void ObstacleSpawner::Methods(MethodTable& m) {
    m.Add("SpawnObjectIfNotTrigger", &ObstacleSpawner::SpawnObjectIfNotTrigger);
    m.Add("SpawnObject", &ObstacleSpawner::SpawnObject);
}

void ObstacleSpawner::SpawnObjectIfNotTrigger() {
    // Cleared before the trigger check, so that a decision from an earlier activation cannot
    // override `obstacle` now.
    randomSelection.reset();
    if (spawnFromTrigger) return;
    if (obstacle == Obstacles::CoinFoodOrCageRandom) {
        PickupSanctuaryHook* sanctuary = PickupSanctuaryHook::instance;
        // The stored flag is what GroundSpawner::FtueLevelPlayed reads.
        if (!StoredKeys::ReadFlag(StoredKeys::FtueLevelPlayed)) {
            // Until the tutorial run has been played the slot becomes a cage, without asking the
            // sanctuary or checking CageSpawnedThisRound.
            randomSelection = Obstacles::Cage;
            GameController::CageSpawnedThisRound = true;
        } else if (sanctuary && sanctuary->ShouldSpawnCage() && GroundSpawner::CanSpawnCage &&
                   !GameController::CageSpawnedThisRound && GameController::currentState == GameStates::PLAYING) {
            randomSelection = Obstacles::Cage;
            // Set on the decision, before SpawnObject runs, so the next random slot of the round
            // falls through to food or coin.
            GameController::CageSpawnedThisRound = true;
        } else {
            // With no sanctuary present the slot holds a coin.
            randomSelection = sanctuary && sanctuary->ShouldSpawnFood() ? Obstacles::Food : Obstacles::Coin;
        }
    }
    SpawnObject();
}

void ObstacleSpawner::SpawnObject() {
    if (currentObstacle) return;
    // Read once, so that template, position and set-up all follow the same kind.
    const Obstacles kind = KindToPlace();
    ObstacleManager* manager = ObstacleManager::instance;
    if (!manager) {
        // One warning per spawner: a reused kit comes through here again at each activation.
        if (reportedNoManager_) return;
        reportedNoManager_ = true;
        Debug::LogWarning("ObstacleSpawner on '" + gameObject()->name() + "': there is no ObstacleManager, so no " +
                          ObstacleName(kind) + " is placed");
        return;
    }
    GameObject* tpl = manager->GetObstacle(kind);  // a miss is logged there, once per kind
    if (!tpl) return;
    GameObject* copy = PoolManager::Get(tpl, transform(), false);
    if (!copy) return;
    currentObstacle = copy;

    if (auto* art = copy->GetComponent<ObstacleArt>()) art->SwapArt();
    Transform* t = copy->transform();
    if (kind == Obstacles::Cage) {
        // The cage stands on the first ground below the marker, not on the marker itself: a marker
        // at y = 5 over ground at y = 1 puts it at y = 1.
        const Vector3 from = transform()->position();
        RaycastHit2D hit = Physics2D::Raycast(from.xy(), Vector2{0, -1}, Physics2D::kInfinity,
                                              LayerMask::GetMask({"Ground"}));
        // A kit laid this frame may not have its ground in the physics world yet: the cage then
        // stands at its slot, not at the world's origin (where the runner starts, which would open it).
        t->SetPosition(hit ? Vector3(hit.point.x, hit.point.y, 0) : Vector3(from.x, from.y, 0));
    } else {
        t->SetLocalPosition(Zero);
    }
    // Set at each placing, because a pooled copy may come back with a scale left from earlier use.
    t->SetLocalScale(One);
    // Comes after position and scale, so that the hazards' Init code runs with the copy already in
    // place.
    SetUp(kind, copy);

    // The warning arrow belongs to the HUD; it is found by its content name.
    if (const ComponentType* warning = ComponentRegistry::Get().Find("ShowWarning"))
        if (auto* b = dynamic_cast<Behaviour*>(copy->GetComponent(*warning))) b->SetEnabled(true);

    // Switch hides every mesh for NONE, so without this check the copy would lose its switched art
    // when no environment is set.
    if (GameController::CurrentEnvironment != Environments::NONE)
        copy->ForEachComponent<PlatformSwitcher>([](PlatformSwitcher* s) { s->Switch(); });
}

// Hands this spawner's values to the hazard at every placing, because copies of one template are
// pooled and can serve spawners with different settings. A copy without the expected component is
// left as it is.
void ObstacleSpawner::SetUp(Obstacles kind, GameObject* copy) {
    switch (kind) {
        case Obstacles::JumpingFish:
        case Obstacles::JumpingCroc:
        case Obstacles::Fireball:
        case Obstacles::AcidFireball:
            // Inactive children are included, so an enemy that is switched off at this moment
            // still gets its jump settings.
            copy->ForEachComponentInChildren<JumpingEnemy>(true, [this](JumpingEnemy* e) {
                e->Init(jumpAnimCurve, flipOnDescent, jumpInterval, initialJumpTimeOffset);
            });
            break;
        case Obstacles::Porcupine:
            if (auto* nav = copy->GetComponent<WaypointNav>()) nav->Init(std::vector<Vector3>{waypointOne, waypointTwo});
            break;
        case Obstacles::FallingCrystal:
            FallingCrystal::ResetAllIn(copy);
            break;
        case Obstacles::RollingRock:
            // Init takes the path and sets timeTracker to the rock's own timeToTraverse.
            if (auto* rock = copy->GetComponent<JungleRollingRock>()) rock->Init(curve.get());
            break;
        case Obstacles::FallingRock:
            FallingRock::ResetAllIn(copy);
            break;
        case Obstacles::Dragon:
        case Obstacles::AcidDragon:
            if (auto* dragon = copy->GetComponent<FlyingDragon>())
                dragon->Init(dragonLength, dragonWaveHeight, dragonWaveLength, dragonLineSmoothess, dragonFlyingSpeed);
            break;
        case Obstacles::Cage:
            if (auto* cage = copy->GetComponent<RescueCage>()) cage->Init();
            break;
        // The remaining kinds take no settings from the spawner.
        default:
            break;
    }
}

GameObject* ObstacleSpawner::GetCurrentObstacle() {
    GameObject* owned = currentObstacle.get();
    // The pointer is read before this, since clearing the reference would lose it; a second call
    // returns null.
    currentObstacle = nullptr;
    return owned;
}

}  // namespace tw
