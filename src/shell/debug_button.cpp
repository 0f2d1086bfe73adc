/*
 * Developer shortcuts acting on the singletons of the app and the round: a key or button toggles
 * the overlay, and two handlers add coins or food. Each does nothing when its target does not
 * exist.
 */
#include "shell/debug_button.h"

#include "core/game_controller.h"
#include "core/player_controller.h"
#include "platform/input/input.h"
#include "progression/game_skin.h"
#include "shell/app.h"
#include "shell/framerate.h"

namespace tw {

void DebugButton::Methods(MethodTable& m) {
    m.Add("AddCoins", &DebugButton::AddCoins);
    m.Add("AddExp", &DebugButton::AddExp);
    m.Add("ToggleOverlay", &DebugButton::ToggleOverlay);
}

void DebugButton::Update() {
    if (Input::keyDown(kOverlayKey)) ToggleOverlay();
}

void DebugButton::ToggleOverlay() {
    App* app = App::Inst;
    if (!app) return;
    app->ToggleOverlay();
    // Compared before toggling, so a frame-rate label that was switched separately is brought into
    // line with the overlay instead of being flipped away from it.
    if (Framerate* rate = Framerate::Inst; rate && rate->shown() != app->showFPS) rate->Toggle();
}

void DebugButton::AddCoins(int amount) {
    if (GameController* game = GameController::instance) game->SetCoinParam(game->CoinParam() + amount);
}

void DebugButton::AddExp(int amount) {
    PlayerController* roster = PlayerController::instance;
    const GameSkin* skin = roster ? roster->CurrentRunnerSkin() : nullptr;
    if (!skin) return;
    skin->SetFoodEaten(skin->FoodEaten() + amount);
    // Reads the total back after the write, so the display gets what the skin reports.
    skin->UpdateFoodDisplay(skin->FoodEaten());
}

}  // namespace tw
