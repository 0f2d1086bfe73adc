#include "core/ui_pause.h"

#include "core/game_controller.h"
#include "core/game_ui_controller.h"
#include "core/round_hooks.h"
#include "platform/audio/audio.h"
#include "platform/scene/time.h"

namespace tw {

void UIPause::Methods(MethodTable& m) {
    m.Add("Continue", &UIPause::Continue);
    m.Add("Quit", &UIPause::Quit);
    m.Add("Restart", &UIPause::Restart);
}

void UIPause::Continue() {
    if (auto* p = PanelsHook::instance) p->SwitchToScreen("Pause", "HUD");
    Time::timeScale = 1.0f;
    Audio::ResumeCategory("SFX");
    Audio::ResumeCategory("KVOX_SFX");
}

void UIPause::Quit() {
    // The HUD's way back ends the round first and ends in the sanctuary; without a HUD the
    // controller does the first part.
    if (GameUIController* hud = GameUIController::Inst) {
        hud->BackToSanctuary();
    } else if (auto* menu = MenuHook::instance) {
        menu->BackToSanctuary();
    } else if (auto* game = GameController::instance) {
        game->Die();
        game->EnterSanctuary();
    }
    if (auto* p = PanelsHook::instance) p->SwitchToScreen("Pause", "MainMenu");
    Time::timeScale = 1.0f;
}

// The round ends as the HUD's reset does (Die, which brings the pre-round bar), with the time
// scale and sounds the pause held restored first.
void UIPause::Restart() {
    if (auto* p = PanelsHook::instance) {
        p->SetPanelEnabled("Pause", false);
        p->SetPanelEnabled("HUD", false);
    }
    Time::timeScale = 1.0f;
    Audio::ResumeCategory("SFX");
    Audio::ResumeCategory("KVOX_SFX");
    if (auto* game = GameController::instance) game->Die();
}

}  // namespace tw
