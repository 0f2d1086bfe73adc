/*
 * Runs the popup queue: a request joins the back, and the front one is written into its container
 * and shown once the layer is free. The record on screen is held in current_, while its callbacks
 * and event pointers sit in public members until it is answered. An answer runs the chosen side,
 * then shows the next request or hides the layer. Derived controllers supply the showing, the
 * hiding and the container lookup.
 */
#include "ui/popup_message_base.h"

#include <stdexcept>

#include "platform/base/log.h"
#include "platform/scene/game_object.h"
#include "platform/scene/scene.h"
#include "ui/panel_manager.h"

namespace tw {

void PopupMessageBase::Methods(MethodTable& m) {
    m.Add("PopupOrQueue", &PopupMessageBase::PopupOrQueueIndex);
    m.Add("TryShowNext", &PopupMessageBase::TryShowNext);
    m.Add("PopupConfirmed", &PopupMessageBase::PopupConfirmed);
    m.Add("PopupCancelled", &PopupMessageBase::PopupCancelled);
    m.Add("DefaultConfirmCallback", &PopupMessageBase::DefaultConfirmCallback);
    m.Add("PanelTransitionCallback", &PopupMessageBase::PanelTransitionCallback);
}

PopupWindowContainer* PopupMessageBase::ShowContainer(PopupWindowContainer::PopupIDs) {
    // A controller that doesn't override this still compiles, but throws as soon as a request is
    // taken from the queue.
    throw std::logic_error("ShowContainer is not implemented by this popup controller");
}

void PopupMessageBase::PopupOrQueue(std::shared_ptr<PopupInfo> info) {
    if (!info) return;
    // The request is queued even when the layer is free, so TryShowNext takes the oldest first and
    // order is kept.
    PopupQueue.push_back(std::move(info));
    if (IsShowing()) return;  // the one on screen (or the layer closing) goes first
    TryShowNext();
}

void PopupMessageBase::PopupOrQueue(PopupWindowContainer::PopupIDs popupId) {
    auto info = std::make_shared<PopupInfo>();
    info->popupId = popupId;
    PopupOrQueue(std::move(info));
}

void PopupMessageBase::PopupOrQueueIndex(int popupId) {
    // Scene calls pass a plain integer, so the range, 0 to 11, is checked before the cast to the
    // enum.
    if (popupId < 0 || popupId >= PopupWindowContainer::kPopupIdCount) {
        Debug::LogError("PopupOrQueue: " + std::to_string(popupId) + " is not a popup id");
        return;
    }
    PopupOrQueue(static_cast<PopupWindowContainer::PopupIDs>(popupId));
}

namespace {
void SetLabel(UILocTextLabel* label, LocIDs id) {
    if (!label || id == LocIDs::None) return;
    label->SetCSVLineNo(static_cast<int>(id));
}
}  // namespace

// Returns true once a popup is on screen, and false when the queue ran out, including when every
// waiting request was dropped.
bool PopupMessageBase::TryShowNext() {
    while (!PopupQueue.empty()) {
        std::shared_ptr<PopupInfo> info = std::move(PopupQueue.front());
        PopupQueue.pop_front();
        PopupWindowContainer* container = ShowContainer(info->popupId);
        if (!container) {
            // A layout the scene lacks: say so and drop the request rather than show a blank layer.
            Debug::LogError("No popup container for " + std::string(PopupIdName(info->popupId)) +
                            ": the popup was dropped");
            continue;
        }
        SetLabel(container->titleText.get(), info->titleLabelsID);
        // Substitutions go in only along with a message id. With None the label is untouched and
        // the substrings are ignored.
        if (UILocTextLabel* message = container->messageText.get(); message && info->messageLabelsID != LocIDs::None) {
            message->SetCSVLineNo(static_cast<int>(info->messageLabelsID));
            message->SetSubstituteStrings(info->messageSubstrings, true);
        }
        if (GameObject* area = container->imageContainer.get()) {
            // The area starts hidden, so a popup without a picture doesn't show the last one. The
            // earlier image is destroyed only when a new one takes its place.
            area->SetActive(false);
            if (const GameObject* prefab = info->imagePrefab.get()) {
                if (GameObject* old = spawnedImage.get()) gameObject()->scene()->Destroy(old);
                area->SetActive(true);
                spawnedImage = gameObject()->scene()->Instantiate(prefab, area->transform());
            }
        }
        SetLabel(container->confirmButtonText.get(), info->confirmLabelsID);
        SetLabel(container->cancelButtonText.get(), info->cancelLabelsID);
        // With no callback of its own, either answer falls back to disabling the popup panel.
        ConfirmCallback = info->confirmCallback ? info->confirmCallback : [this] { DefaultConfirmCallback(); };
        CancelCallback = info->cancelCallback ? info->cancelCallback : [this] { DefaultConfirmCallback(); };
        // These point into the record itself. They stay valid because current_ takes over the
        // shared pointer below, which moves the pointer and not the record.
        ConfirmEvent = &info->confirmEvent;
        CancelEvent = &info->cancelEvent;
        if (GameObject* cancel = container->cancelButton.get()) {
            // A popup that handles its own confirm still offers a way out when it says what
            // declining does.
            const bool offerCancel = !info->confirmCallback || HasListeners(info->confirmEvent) ||
                                     static_cast<bool>(info->cancelCallback);
            cancel->SetActive(offerCancel);
        }
        current_ = std::move(info);
        Show();
        return true;
    }
    return false;
}

void PopupMessageBase::Answered(std::function<void()>& run, std::function<void()>& drop, ClickEvent* fire) {
    // Keep the answered record alive through its own callbacks, which may queue the next one.
    std::shared_ptr<PopupInfo> answered = std::move(current_);
    if (run) {
        // The callback is moved out and its member cleared before the call, because it may show
        // another popup that assigns the same member while it is still running.
        std::function<void()> callback = std::move(run);
        run = nullptr;
        callback();
    }
    drop = nullptr;
    // The pointer was passed by value, so it still names the answered record's event even if the
    // callback changed the member.
    if (fire) fire->Invoke();
    ConfirmEvent = nullptr;
    CancelEvent = nullptr;
    // The layer is hidden only when no waiting request could be shown.
    if (!TryShowNext()) Hide();
}

void PopupMessageBase::PopupConfirmed() { Answered(ConfirmCallback, CancelCallback, ConfirmEvent); }

void PopupMessageBase::PopupCancelled() { Answered(CancelCallback, ConfirmCallback, CancelEvent); }

void PopupMessageBase::DefaultConfirmCallback() {
    if (PanelManager* manager = PanelManager::Instance) manager->DisableScreen(PopupPanelId);
}

// PopupWindowUI sets this as the popup panel's disable callback, so requests that arrived while
// the layer still counted as showing get their turn.
void PopupMessageBase::PanelTransitionCallback() { TryShowNext(); }

}  // namespace tw
