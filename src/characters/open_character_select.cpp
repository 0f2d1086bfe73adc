/*
 * Records which character of the pair is being changed, moves the carousel to its default, then
 * switches game state and screen; the button itself passes false, for the second character.
 */
#include "characters/open_character_select.h"

#include "characters/character_select.h"
#include "core/game_controller.h"
#include "ui/panel_manager.h"

namespace tw {

void OpenCharacterSelect::Methods(MethodTable& m) { m.Add("ButtonPress", &OpenCharacterSelect::ButtonPress); }

void OpenCharacterSelect::ButtonPress() { Open(false); }

void OpenCharacterSelect::Open(bool changingFirstCharacter) {
    // Set before MoveToDefault, so the carousel can already see which of the pair is being edited.
    CharacterSelect::swappingFirstCharacter = changingFirstCharacter;
    if (CharacterSelect* carousel = CharacterSelect::inst) carousel->MoveToDefault();
    GameController::currentState = GameStates::CHARSELECT_CAROUSEL;
    if (PanelManager* panels = PanelManager::Instance) panels->SwitchToScreen(PanelID::MainMenu, PanelID::CharacterSelect);
}

}  // namespace tw
