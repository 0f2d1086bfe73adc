/*
 * Connects the round core to two lookups: the component registry, which maps content names to
 * classes, and the harness, which asks for state by calling back. The "round" and "player"
 * callbacks hold no pointers; they read the current controllers and body each time they are
 * called. They therefore work before a round exists, giving stand-by values or leaving keys out.
 */
#include "core/register_core.h"

#include <string>

#include "core/check_point_reset.h"
#include "core/fps_overlay.h"
#include "core/game_controller.h"
#include "core/get_high_score.h"
#include "core/play_time_tracker.h"
#include "core/pfx_recolour.h"
#include "core/player_controller.h"
#include "core/player_object.h"
#include "core/run_starter.h"
#include "core/player_vars.h"
#include "core/ui_pause.h"
#include "platform/automation/harness.h"
#include "platform/physics/rigidbody2d.h"
#include "platform/scene/transform.h"
#include "platform/scene/component_type.h"
#include "util/stored_keys.h"

namespace tw {

void RegisterCoreComponents() {
    auto& registry = ComponentRegistry::Get();
    // Content refers to components by these strings, so renaming a class must leave its string
    // unchanged.
    registry.Register<GameController>("GameController");
    registry.Register<PlayTimeTracker>("PlayTimeTracker");
    registry.Register<UIPause>("UIPause");
    registry.Register<CheckPointReset>("CheckPointReset");
    registry.Register<PlayerController>("PlayerController");
    registry.Register<PlayerVars>("PlayerVars");
    registry.Register<GetHighScore>("GetHighScore");
    registry.Register<PlayerObject>("PlayerObject");
    registry.Register<PFXRecolour>("PFXRecolour");
    registry.Register<RunStarter>("RunStarter");
    registry.Register<FpsOverlay>("FpsOverlay");

    Harness::AddStateProvider("round", [](nlohmann::ordered_json& state) {
        state["state"] = std::string(StoredKeys::MemberName(GameController::currentState));
        state["score"] = PlayerController::instance ? PlayerController::instance->score() : 0;
        state["level"] = PlayerController::instance ? PlayerController::instance->CurrentLevel() : 0;
        // The controller's balance counts while there is one; otherwise the stored number is read.
        state["coins"] = GameController::instance ? GameController::instance->CoinParam()
                                                  : StoredKeys::ReadInt(StoredKeys::Coins);
        state["environment"] = std::string(StoredKeys::MemberName(GameController::CurrentEnvironment));
        // The "death" key appears only once a kill reason is set, so its absence means that none
        // is recorded.
        if (PlayerController::instance && !PlayerController::instance->lastKillReason.empty())
            state["death"] = PlayerController::instance->lastKillReason;
    });
    Harness::AddStateProvider("player", [](nlohmann::ordered_json& state) {
        PlayerObject* body = PlayerObject::CurrentPlayer();
        // If the current body is not the one being run, the other is reported. Without a partner
        // the idle body is still reported, and without any body the "player" key is left out.
        if (body && !body->Live() && body->otherPlayerObject) body = body->otherPlayerObject.get();
        if (!body) return;
        const Vector3 p = body->transform()->position();
        // What the body did over its last steps, whether physics, a jump curve or the run moved it.
        const Vector2 v = body->movedVelocity();
        nlohmann::ordered_json player;
        player["state"] = PlayerObject::StateName(body->currentState);
        player["x"] = p.x;
        player["y"] = p.y;
        player["vx"] = v.x;
        player["vy"] = v.y;
        player["character"] = body->CharacterName();
        player["id"] = body->playerID;
        state["player"] = std::move(player);
    });
}

}  // namespace tw
