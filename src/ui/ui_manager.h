#pragma once
// The hub through which the game reaches the interface's main pieces, the way back to the
// sanctuary, and the rate-me popup the round opens before a round (RateMeHook).
#include "core/round_hooks.h"
#include "core/game_ui_controller.h"
#include "core/ui_currency.h"
#include "platform/scene/component.h"
#include "ui/popup_window_ui.h"

namespace tw {

class UIManager : public Behaviour, public RateMeHook {
public:
    static inline UIManager* instance = nullptr;

    Ref<GameObject> uiCamera;
    // The pieces that live above the interface framework are held by their objects.
    Ref<GameObject> uiMainMenu;
    Ref<GameUIController> uiHUD;
    Ref<UICurrency> uiCurrency;
    Ref<GameObject> rewardMeshSpawner;
    Ref<GameObject> FTUEManager;
    Ref<GameObject> characterDetails;
    Ref<PopupWindowUI> popupWindowUI;

    static GameObject* UICamera() { return instance ? instance->uiCamera.get() : nullptr; }
    static GameObject* UIMainMenu() { return instance ? instance->uiMainMenu.get() : nullptr; }
    static GameUIController* UIHUD() { return instance ? instance->uiHUD.get() : nullptr; }
    static UICurrency* UICurrencyOf() { return instance ? instance->uiCurrency.get() : nullptr; }
    static GameObject* RewardMeshSpawner() { return instance ? instance->rewardMeshSpawner.get() : nullptr; }
    static GameObject* CharacterDetailsUI() { return instance ? instance->characterDetails.get() : nullptr; }
    static PopupWindowUI* PopupWindowUIOf() { return instance ? instance->popupWindowUI.get() : nullptr; }

    void GoToSanctuary();
    void RateMePopup() override;

    void Awake() override;
    void OnDestroy() override;
    void Fields(FieldVisitor& v) override;
    static void Methods(MethodTable& m);

private:
    bool owner_ = false;
};

}  // namespace tw
