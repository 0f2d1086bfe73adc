#include "ui/ui_nav.h"

#include "core/game_controller.h"
#include "core/round_hooks.h"
#include "util/stored_keys.h"
#include "ui/panel.h"
#include "ui/panel_manager.h"
#include "ui/ui_manager.h"

namespace tw {

void UINav::Fields(FieldVisitor& v) {
    Behaviour::Fields(v);
    v("characterName", characterName);
    v("highScoreLabel", highScoreLabel);
}

void UINav::Methods(MethodTable& m) {
    m.Add("Home", &UINav::Home);
}

void UINav::OnEnable() {
    if (characterName)
        if (PlayerBodyHook* body = PlayerBodyHook::CurrentBody()) characterName->text = body->CharacterName();
    if (highScoreLabel) highScoreLabel->text = std::to_string(StoredKeys::ReadInt(StoredKeys::HighScore));
    if (PanelManager* manager = PanelManager::Instance)
        if (manager->IsScreenEnabled(PanelID::FTUE)) manager->Transition(PanelID::FTUE, Panel::offTransitionName);
}

void UINav::Home() {
    if (GameController* game = GameController::instance) {
        game->Die();
        game->EnterSanctuary();
    }
    if (UIManager* ui = UIManager::instance) ui->GoToSanctuary();
}

}  // namespace tw
