#pragma once
// The hub through which the game reaches the interface's main pieces, and the way back to the
// sanctuary.
#include "platform/scene/component.h"
#include "ui/popup_window_ui.h"

namespace tw {

class UIManager : public Behaviour {
public:
    static inline UIManager* instance = nullptr;

    Ref<GameObject> uiCamera;
    Ref<PopupWindowUI> popupWindowUI;

    static GameObject* UICamera() { return instance ? instance->uiCamera.get() : nullptr; }
    static PopupWindowUI* PopupWindowUIOf() { return instance ? instance->popupWindowUI.get() : nullptr; }

    void GoToSanctuary();
    void RateMePopup();

    void Awake() override;
    void OnDestroy() override;
    void Fields(FieldVisitor& v) override;
    static void Methods(MethodTable& m);

private:
    bool owner_ = false;
};

}  // namespace tw
