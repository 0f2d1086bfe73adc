/*
 * Republishes the runner's figures each time the bar is enabled, and ends the run when the player
 * goes home. Values go out by key through the field tables, so this code never touches the
 * displays themselves.
 */
#include "ui/ui_nav.h"

#include "core/game_controller.h"
#include "core/player_controller.h"
#include "core/round_hooks.h"
#include "progression/game_skin.h"
#include "ui/enable_switch.h"
#include "ui/int_field.h"
#include "ui/panel.h"
#include "ui/panel_manager.h"
#include "ui/slider_field.h"
#include "ui/ui_manager.h"
#include "util/stored_keys.h"

namespace tw {

void UINav::Fields(FieldVisitor& v) {
    Behaviour::Fields(v);
    v("characterName", characterName);
}

void UINav::Methods(MethodTable& m) {
    m.Add("Home", &UINav::Home);
}

void UINav::OnEnable() {
    const GameSkin* skin = PlayerController::instance ? PlayerController::instance->CurrentRunnerSkin() : nullptr;
    if (characterName) {
        // The current body's own name wins; the skin's name stands in only while there is no body.
        if (PlayerBodyHook* body = PlayerBodyHook::CurrentBody())
            characterName->text = body->CharacterName();
        else if (skin)
            characterName->text = skin->name;
    }
    IntField::UpdateUiElement(IntField::DataField::HighScore, StoredKeys::ReadInt(StoredKeys::HighScore));
    if (skin) {
        // A food requirement of zero marks a fully grown skin, whose bar is then published as full
        // without asking for its progress.
        const bool maxed = skin->FoodRequiredForLevel() == 0;
        const int age = skin->CurrentAge();
        EnableSwitch::UpdateUiElement(EnableSwitch::DataField::CurrentCharMaxed, maxed);
        // Age counts from zero while levels shown count from one: age 0 publishes level 1 and next
        // level 2.
        IntField::UpdateUiElement(IntField::DataField::CurrentCharLevel, age + 1);
        IntField::UpdateUiElement(IntField::DataField::CurrentCharNextLevel, age + 2);
        SliderField::UpdateUiElement(SliderField::DataField::CurrentCharFoodProgress, maxed ? 1.0f : skin->FoodProgress());
    }
    if (PanelManager* manager = PanelManager::Instance)
        if (manager->IsScreenEnabled(PanelID::FTUE)) manager->Transition(PanelID::FTUE, Panel::offTransitionName);
}

void UINav::Home() {
    if (GameController* game = GameController::instance) {
        game->Die();
        game->EnterSanctuary();
    }
    // Comes after the round has been ended, so MAIN_MENU is set over whatever state those calls
    // left.
    if (UIManager* ui = UIManager::instance) ui->GoToSanctuary();
}

}  // namespace tw
