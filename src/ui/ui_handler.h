#pragma once
// The last back-key handler of the frame: it acts only when no other handler took the key this
// frame, by the interface state its scene is in, and clears the flag for the next frame.
#include "core/game_states.h"
#include "progression/environments.h"
#include "platform/scene/component.h"

namespace tw {

class UIHandler : public Behaviour {
public:
    static inline UIHandler* instance = nullptr;
    // Set by any handler that acted on the back key this frame.
    static inline bool ESCConsumed = false;

    Ref<GameObject> Rate_UI;
    Ref<GameObject> AdventUnlockPopup;
    GameStates currentUIState = GameStates::SOR;

    // The start-of-round buttons: from the main menu into a run of that environment.
    void GoToStartOfRound(Environments environment);
    void GoToStartOfRoundSavannah() { GoToStartOfRound(Environments::SAVANNAH); }
    void GoToStartOfRoundArctic() { GoToStartOfRound(Environments::ARCTIC); }
    void GoToStartOfRoundJungle() { GoToStartOfRound(Environments::JUNGLE); }
    void leaveCharacterSelect();
    void OpenCharacterSelect();

    void Awake() override;
    void LateUpdate() override;
    void OnDestroy() override;
    void Fields(FieldVisitor& v) override;
    static void Methods(MethodTable& m);

private:
    void ActOnBack();
    bool owner_ = false;
};

}  // namespace tw
