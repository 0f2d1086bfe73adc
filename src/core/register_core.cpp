#include "core/register_core.h"

#include <string>

#include "core/check_point_reset.h"
#include "core/game_controller.h"
#include "core/get_high_score.h"
#include "core/play_time_tracker.h"
#include "core/player_controller.h"
#include "core/player_vars.h"
#include "core/ui_pause.h"
#include "platform/automation/harness.h"
#include "platform/scene/component_type.h"
#include "util/stored_keys.h"

namespace tw {

void RegisterCoreComponents() {
    auto& registry = ComponentRegistry::Get();
    registry.Register<GameController>("GameController");
    registry.Register<PlayTimeTracker>("PlayTimeTracker");
    registry.Register<UIPause>("UIPause");
    registry.Register<CheckPointReset>("CheckPointReset");
    registry.Register<PlayerController>("PlayerController");
    registry.Register<PlayerVars>("PlayerVars");
    registry.Register<GetHighScore>("GetHighScore");

    Harness::AddStateProvider("round", [](nlohmann::ordered_json& state) {
        state["state"] = std::string(StoredKeys::MemberName(GameController::currentState));
        state["score"] = PlayerController::instance ? PlayerController::instance->score() : 0;
        state["coins"] = GameController::instance ? GameController::instance->CoinParam()
                                                  : StoredKeys::ReadInt(StoredKeys::Coins);
        state["environment"] = std::string(StoredKeys::MemberName(GameController::CurrentEnvironment));
    });
}

}  // namespace tw
