/*
 * Queues popups from scene buttons on the controller registered with the PanelManager, by layout
 * id or with a full record.
 */
#include "ui/popup_window_notifier.h"

#include "ui/panel_manager.h"
#include "ui/popup_message_base.h"

namespace tw {

namespace {
PopupMessageBase* Queue() {
    PanelManager* manager = PanelManager::Instance;
    // Null when there is no manager or no registered controller, and a press then does nothing.
    return manager ? manager->popupController.get() : nullptr;
}
#if defined(__ANDROID__)
constexpr bool kAndroid = true;
#else
constexpr bool kAndroid = false;
#endif
}  // namespace

void PopupWindowNotifier::Fields(FieldVisitor& v) {
    Behaviour::Fields(v);
    v("popupId", popupId);
}

void PopupWindowNotifier::Methods(MethodTable& m) { m.Add("ShowPopup", &PopupWindowNotifier::ShowPopup); }

void PopupWindowNotifier::ShowPopup() {
    if (PopupMessageBase* queue = Queue()) queue->PopupOrQueue(popupId);
}

void PopupWindowNotifierWithPopulate::Fields(FieldVisitor& v) {
    Behaviour::Fields(v);
    // The visitor below needs a real record to bind to, so an empty pointer is filled first.
    if (!popupInfo) popupInfo = std::make_shared<PopupInfo>();
    v("popupInfo", *popupInfo);
}

void PopupWindowNotifierWithPopulate::Methods(MethodTable& m) {
    m.Add("ShowPopup", &PopupWindowNotifierWithPopulate::ShowPopup);
}

void PopupWindowNotifierWithPopulate::ShowPopup() {
    if (kAndroid && popupInfo->messageOverrideAndroid != LocIDs::None)
        popupInfo->messageLabelsID = popupInfo->messageOverrideAndroid;
    // The queue shares this record instead of copying it, so changes made before it is shown will
    // appear.
    if (PopupMessageBase* queue = Queue()) queue->PopupOrQueue(popupInfo);
}

}  // namespace tw
