/*
 * Carries the menu actions that content calls by name, and the game's last answer to the back key.
 * The actions set GameController::currentState and then call on the panel manager, the game or a
 * hook, passing over whichever has no instance. One handler owns the shared instance, and it alone
 * acts on back, in LateUpdate, if nothing has set ESCConsumed before then.
 */
#include "ui/ui_handler.h"

#include "core/game_controller.h"
#include "core/round_hooks.h"
#include "platform/base/application.h"
#include "platform/input/input.h"
#include "platform/scene/game_object.h"
#include "platform/scene/scene.h"
#include "ui/panel_manager.h"
#include "ui/popup_message_base.h"
#include "ui/ui_popup.h"
#include "util/stored_keys.h"

namespace tw {

void UIHandler::Fields(FieldVisitor& v) {
    Behaviour::Fields(v);
    v("Rate_UI", Rate_UI);
    v("AdventUnlockPopup", AdventUnlockPopup);
    v("reward_UIToInit", reward_UIToInit);
    v("challengeMode", challengeMode);
    v("Game_UI", Game_UI);
    v("currentUIState", currentUIState);
}

void UIHandler::Methods(MethodTable& m) {
    m.Add("GoToStartOfRoundSavannah", &UIHandler::GoToStartOfRoundSavannah);
    m.Add("GoToStartOfRoundArctic", &UIHandler::GoToStartOfRoundArctic);
    m.Add("GoToStartOfRoundJungle", &UIHandler::GoToStartOfRoundJungle);
    m.Add("GoToSanctuary", &UIHandler::GoToSanctuary);
    m.Add("leaveCharacterSelect", &UIHandler::leaveCharacterSelect);
    // The name is overloaded, so the cast picks the form without parameters; the other is reached
    // through OpenCharacterSelectFor.
    m.Add("OpenCharacterSelect", static_cast<void (UIHandler::*)()>(&UIHandler::OpenCharacterSelect));
    m.Add("OpenCharacterSelectFor", &UIHandler::OpenCharacterSelectFor);
}

bool UIHandler::FirstInteraction() { return StoredKeys::ReadFlag(StoredKeys::FirstInteraction); }

void UIHandler::GoToStartOfRound(Environments environment) {
    // The stored flag is written before the event is sent and whether or not analytics exists, so
    // later rounds skip this block.
    if (!FirstInteraction()) {
        StoredKeys::WriteFlag(StoredKeys::FirstInteraction, true);
        if (auto* analytics = AnalyticsHook::instance) analytics->Event("first_interaction", nlohmann::ordered_json::object());
    }
    GameController::currentState = GameStates::SOR;
    GameController::StartAmbientAudio(environment, false);
    if (PanelManager* manager = PanelManager::Instance) manager->SwitchToScreen(PanelID::MainMenu, PanelID::Nav);
    if (GameController* game = GameController::instance) game->LoadGame(environment);
}

void UIHandler::leaveCharacterSelect() {
    GameController::currentState = GameStates::SOR;
    if (PanelManager* manager = PanelManager::Instance)
        manager->SwitchToScreen(PanelID::CharacterSelect, PanelID::MainMenu);
}

void UIHandler::GoToSanctuary() {
    GameController::currentState = GameStates::MAIN_MENU;
    if (auto* sanctuary = SanctuaryHook::instance) sanctuary->Init();
}

// Changes the state alone; the overload below also prepares the carousel and switches panels.
void UIHandler::OpenCharacterSelect() { GameController::currentState = GameStates::CHARSELECT_CAROUSEL; }

void UIHandler::OpenCharacterSelect(bool changingFirstCharacter) {
    if (CharacterSelectHook* select = CharacterSelectHook::instance) {
        // The carousel learns which choice is being made before it is reset, and both happen
        // before its panel is switched in.
        select->SetChangingFirstCharacter(changingFirstCharacter);
        select->ResetCarousel();
    }
    GameController::currentState = GameStates::CHARSELECT_CAROUSEL;
    if (PanelManager* manager = PanelManager::Instance)
        manager->SwitchToScreen(PanelID::MainMenu, PanelID::CharacterSelect);
}

void UIHandler::Awake() {
    // A second handler destroys its own object and leaves owner_ false, which keeps it out of
    // Start, ActOnBack and the clean-up in OnDestroy.
    if (instance && instance != this) {
        gameObject()->scene()->Destroy(gameObject());
        return;
    }
    instance = this;
    owner_ = true;
    // These objects are switched on here and off again in Start, so that ones saved inactive are
    // active for a moment and can set themselves up.
    for (const Ref<GameObject>& ui : reward_UIToInit)
        if (GameObject* g = ui.get()) g->SetActive(true);
}

void UIHandler::Start() {
    if (!owner_) return;
    for (const Ref<GameObject>& ui : reward_UIToInit)
        if (GameObject* g = ui.get()) g->SetActive(false);
}

void UIHandler::OnDestroy() {
    // Cleared only by the owner, so the end of a duplicate does not drop the live instance.
    if (owner_ && instance == this) instance = nullptr;
}

void UIHandler::LateUpdate() {
    if (owner_ && Input::backKeyDown() && !ESCConsumed) ActOnBack();
    // Cleared last, after components such as SettingsBackButtonController have had their Update.
    // Clearing it before the test above would let one press act twice.
    ESCConsumed = false;
}

void UIHandler::ActOnBack() {
    const bool rateOpen = Rate_UI && Rate_UI->activeInHierarchy();
    const bool unlockOpen = AdventUnlockPopup && AdventUnlockPopup->activeInHierarchy();
    // An open rating or unlock window keeps the press from also quitting or ending a round. The
    // rating window is closed further down; for the unlock window nothing more is done here.
    if (!rateOpen && !unlockOpen) {
        switch (currentUIState) {
            case GameStates::SOR:
            case GameStates::MAIN_MENU: {
                PanelManager* manager = PanelManager::Instance;
                // Quitting waits for the confirm callback of a yes/no popup, which may have to
                // queue behind another. The press counts as used even when there is no popup
                // controller.
                if (PopupMessageBase* popups = manager ? manager->popupController.get() : nullptr) {
                    auto quit = std::make_shared<PopupInfo>(LocIDs::QUIT, Ref<GameObject>(), LocIDs::QUIT_PROMPT,
                                                            LocIDs::Confirm_Yes, PopupWindowContainer::PopupIDs::YesNo);
                    quit->confirmCallback = [] { Application::Quit(); };
                    quit->cancelCallback = [] { UIPopup::Close(); };
                    popups->PopupOrQueue(std::move(quit));
                }
                ESCConsumed = true;
                break;
            }
            case GameStates::EOR:
            case GameStates::PLAYING:
                ESCConsumed = true;
                // During a round, and at its end, back goes through Die() instead of asking first.
                if (GameController* game = GameController::instance) game->Die();
                break;
            case GameStates::CHARSELECT_CAROUSEL:
                GameController::currentState = GameStates::SOR;
                ESCConsumed = true;
                break;
            // Other states leave ESCConsumed clear and do nothing.
            default:
                break;
        }
    }
    if (Rate_UI && Rate_UI->activeInHierarchy()) {
        Rate_UI->SetActive(false);
        ESCConsumed = true;
    }
}

}  // namespace tw
