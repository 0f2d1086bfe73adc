#pragma once
// The last back-key handler of the frame: it acts only when no other handler took the key this
// frame, by the interface state its scene is in, and clears the flag for the next frame. Also the
// start-of-round buttons and the way into and out of character select.
#include <vector>

#include "core/game_states.h"
#include "progression/environments.h"
#include "platform/scene/component.h"

namespace tw {

// The character select screen, which sits above the interface framework: which owned slot a
// visit changes, and its carousel. Character select implements it while it lives; while it is
// null the visit only switches the screen and the state.
class CharacterSelectHook {
public:
    virtual ~CharacterSelectHook() = default;
    virtual void SetChangingFirstCharacter(bool changingFirstCharacter) = 0;
    virtual void ResetCarousel() = 0;
    static inline CharacterSelectHook* instance = nullptr;
};

class UIHandler : public Behaviour {
public:
    static inline UIHandler* instance = nullptr;
    // Set by any handler that acted on the back key this frame.
    static inline bool ESCConsumed = false;

    Ref<GameObject> Rate_UI;
    Ref<GameObject> AdventUnlockPopup;
    // Woken once when the handler is created and put to sleep before its first frame, so that
    // their own set-up has run before they are first shown.
    std::vector<Ref<GameObject>> reward_UIToInit;
    Ref<GameObject> challengeMode;
    Ref<GameObject> Game_UI;
    GameStates currentUIState = GameStates::SOR;

    // "FirstInteraction": 1 once a round was started from the main menu.
    static bool FirstInteraction();

    // The start-of-round buttons: from the main menu into a run of that environment.
    void GoToStartOfRound(Environments environment);
    void GoToStartOfRoundSavannah() { GoToStartOfRound(Environments::SAVANNAH); }
    void GoToStartOfRoundArctic() { GoToStartOfRound(Environments::ARCTIC); }
    void GoToStartOfRoundJungle() { GoToStartOfRound(Environments::JUNGLE); }
    void GoToSanctuary();
    void leaveCharacterSelect();
    void OpenCharacterSelect();
    void OpenCharacterSelect(bool changingFirstCharacter);
    void SetGameUI(Ref<GameObject> newUI) { Game_UI = newUI; }

    void Awake() override;
    void Start() override;
    void LateUpdate() override;
    void OnDestroy() override;
    void Fields(FieldVisitor& v) override;
    static void Methods(MethodTable& m);

private:
    void ActOnBack();
    void OpenCharacterSelectFor(bool changingFirstCharacter) { OpenCharacterSelect(changingFirstCharacter); }
    bool owner_ = false;
};

}  // namespace tw
