#include "core/run_starter.h"

#include "core/game_controller.h"
#include "core/round_hooks.h"
#include "platform/gui/event_system.h"
#include "platform/input/input.h"

namespace tw {

void RunStarter::Fields(FieldVisitor& v) {
    Behaviour::Fields(v);
    v("environment", environment);
}

void RunStarter::Update() {
    GameController* round = GameController::instance;
    if (!round) return;
    if (!loaded_) {
        loaded_ = true;
        // A run someone already loaded (the harness, a test) stays as it is.
        if (GameController::currentState == GameStates::MAIN_MENU) {
            round->LoadGame(environment);
            // As the main menu's play button does: the pre-round bar replaces the menu.
            if (auto* panels = PanelsHook::instance) {
                panels->SwitchToScreen("MainMenu", "Nav");
                panels->SetPanelEnabled("Currency", false);
            }
        }
        return;
    }
    if (GameController::currentState != GameStates::EOR || GameController::InputConsumed) return;
    // Without the interface the back key replays too; with it, the end-of-round panel's replay
    // button answers the back key.
    bool replay = !PanelsHook::instance && Input::backKeyDown();
    if (Input::touchCount() > 0) {
        const Touch touch = Input::GetTouch(0);
        replay = replay || (touch.phase == TouchPhase::Began && !EventSystem::IsPointerOverGameObject(touch.fingerId));
    }
    if (!replay) return;
    GameController::InputConsumed = true;
    round->Die();
}

}  // namespace tw
