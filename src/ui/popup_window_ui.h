#pragma once
// The scene's popup controller, on the popup layer's panel: shows and hides that panel, switches
// its containers, and closes the layer a moment after nothing on it is visible any more.
#include <vector>

#include "core/round_hooks.h"
#include "ui/popup_message_base.h"

namespace tw {

class PopupWindowUI : public PopupMessageBase, public PopupHook {
public:
    Ref<GameObject> fppPopup;
    Ref<GameObject> rateMePopup;
    Ref<GameObject> notificationsPopup;
    float timeAllOff = 0.25f;

    void Show() override;
    void Hide() override;
    bool IsShowing() const override;
    PopupWindowContainer* ShowContainer(PopupWindowContainer::PopupIDs popupId) override;
    void DisableAll();

    // PopupHook: the round names strings by their ids' member names.
    void CloseOpen() override;
    void Queue(const std::string& title, const std::string& message, const std::string& confirm,
               const std::string& substring) override;
    // Every container under this object, inactive ones included, in hierarchy order.
    const std::vector<Ref<PopupWindowContainer>>& popups();
    // The container on screen, or null.
    PopupWindowContainer* ShownContainer();

    void Awake() override;
    void Start() override;
    void Update() override;
    void OnDestroy() override;
    void Fields(FieldVisitor& v) override;
    static void Methods(MethodTable& m);

private:
    std::vector<Ref<PopupWindowContainer>> popups_;
    bool looked_ = false;
};

}  // namespace tw
