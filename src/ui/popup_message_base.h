#pragma once
// The popup queue: requests wait in order and are shown one at a time on the popup layer. The
// concrete controller says how the layer is shown and which container a layout is.
#include <deque>
#include <functional>
#include <memory>

#include "platform/scene/component.h"
#include "ui/panel_id.h"
#include "ui/popup_info.h"

namespace tw {

class PopupMessageBase : public Behaviour {
public:
    static constexpr PanelID PopupPanelId = PanelID::Popups;

    std::deque<std::shared_ptr<PopupInfo>> PopupQueue;
    std::function<void()> ConfirmCallback;
    std::function<void()> CancelCallback;
    ClickEvent* ConfirmEvent = nullptr;  // of the record on screen, which its owner keeps
    ClickEvent* CancelEvent = nullptr;
    Ref<GameObject> spawnedImage;

    virtual void Show() = 0;
    virtual void Hide() = 0;
    virtual bool IsShowing() const = 0;
    virtual PopupWindowContainer* ShowContainer(PopupWindowContainer::PopupIDs popupId);

    void PopupOrQueue(std::shared_ptr<PopupInfo> info);
    void PopupOrQueue(PopupInfo info) { PopupOrQueue(std::make_shared<PopupInfo>(std::move(info))); }
    void PopupOrQueue(PopupWindowContainer::PopupIDs popupId);
    bool TryShowNext();
    void PopupConfirmed();
    void PopupCancelled();
    void DefaultConfirmCallback();
    void PanelTransitionCallback();

    // The record on screen, or null.
    const PopupInfo* current() const { return current_.get(); }

    static void Methods(MethodTable& m);

private:
    void PopupOrQueueIndex(int popupId);
    void Answered(std::function<void()>& run, std::function<void()>& drop, ClickEvent* fire);

    std::shared_ptr<PopupInfo> current_;
};

}  // namespace tw
