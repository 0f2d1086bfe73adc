/*
 * Hides the panel and, only while FromSanctuary is set, asks the panel manager to bring back the
 * main menu.
 */
#include "characters/ui_reward.h"

#include "platform/scene/game_object.h"
#include "ui/panel_manager.h"

namespace tw {

void UIReward::Methods(MethodTable& m) { m.Add("Close", &UIReward::Close); }

void UIReward::Close() {
    gameObject()->SetActive(false);
    if (FromSanctuary)
        if (PanelManager* panels = PanelManager::Instance) panels->Transition(PanelID::MainMenu, "On");
}

}  // namespace tw
