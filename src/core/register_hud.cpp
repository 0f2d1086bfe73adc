/*
 * Makes the in-round display components creatable by name and gives the carousel a way to ask for
 * its size.
 */
#include "core/register_hud.h"

#include "core/coin_animation.h"
#include "core/game_ui_controller.h"
#include "core/player_controller.h"
#include "core/rescue_bar.h"
#include "core/show_warning.h"
#include "core/ui_currency.h"
#include "platform/scene/component_type.h"
#include "ui/scroll_end_snap.h"

namespace tw {

void RegisterHudComponents() {
    auto& registry = ComponentRegistry::Get();
    registry.Register<GameUIController>("GameUIController");
    registry.Register<RescueBar>("RescueBar");
    registry.Register<ShowWarning>("ShowWarning");
    registry.Register<UICurrency>("UICurrency");
    registry.Register<CoinAnimation>("CoinAnimation");
    // The carousel has one cell per character of the roster's catalogue.
    ScrollEndSnap::catalogueSize = [] {
        // Read at each call, so the roster may appear after registration. -1 means there is no
        // roster, as distinct from 0 for an empty catalogue.
        return PlayerController::instance ? static_cast<int>(PlayerController::instance->skinInfo.size()) : -1;
    };
}

}  // namespace tw
