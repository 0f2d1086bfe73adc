/*
 * Asks the player once about reminders and stores the outcome in flags. Offer queues a yes/no
 * popup whose callbacks lead to Yes or No, and both finish in RateMeStep. The flags are saved to
 * the preferences at each step, so progress doesn't depend on a later save.
 */
#include "services/first_push_notification.h"

#include "core/game_controller.h"
#include "platform/store/prefs.h"
#include "services/notification_manager.h"
#include "ui/panel_manager.h"
#include "ui/popup_message_base.h"
#include "util/stored_keys.h"

namespace tw {

void FirstPushNotification::Methods(MethodTable& m) {
    m.Add("Offer", &FirstPushNotification::Offer);
    m.Add("Yes", &FirstPushNotification::Yes);
    m.Add("No", &FirstPushNotification::No);
}

void FirstPushNotification::Awake() { Inst = this; }

void FirstPushNotification::OnDestroy() {
    if (Inst == this) Inst = nullptr;
}

bool FirstPushNotification::Asked() const { return StoredKeys::ReadFlag(StoredKeys::NotiPopupOffered); }

void FirstPushNotification::Offer() {
    if (Asked()) return;
    PanelManager* panels = PanelManager::Instance;
    PopupMessageBase* popups = panels ? panels->popupController.get() : nullptr;
    // Leaves before the flag is written, so an offer made without a popup controller can be
    // repeated later.
    if (!popups) return;
    // Marked and saved before the popup is queued, so the question isn't repeated even if the game
    // closes before an answer.
    StoredKeys::WriteFlag(StoredKeys::NotiPopupOffered, true);
    Prefs::Save();
    PopupInfo info;
    info.popupId = PopupWindowContainer::PopupIDs::YesNo;
    info.titleLabelsID = LocIDs::SANCTUARY;
    info.messageLabelsID = LocIDs::Would_you_like_to_know_when_your_sanctuary_has_generated_coins;
    info.confirmLabelsID = LocIDs::Confirm_Yes;
    info.cancelLabelsID = LocIDs::Confirm_No;
    // The popup may outlast this component. The callbacks therefore hold a Ref and test it when
    // they run, rather than capturing a bare pointer.
    Ref<FirstPushNotification> self(this);
    info.confirmCallback = [self] {
        if (FirstPushNotification* f = self.get()) f->Yes();
    };
    info.cancelCallback = [self] {
        if (FirstPushNotification* f = self.get()) f->No();
    };
    popups->PopupOrQueue(std::move(info));
}

void FirstPushNotification::Yes() {
    NotificationManager::CancelAllNotifications();
    if (GameController* game = GameController::instance) game->UpdateNotificationText();
    StoredKeys::WriteFlag(StoredKeys::HasAcceptedNotiPopup, true);
    Prefs::Save();
    RateMeStep();
}

// Leaves the pending reminders and HasAcceptedNotiPopup untouched.
void FirstPushNotification::No() { RateMeStep(); }

void FirstPushNotification::RateMeStep() {
    StoredKeys::WriteFlag(StoredKeys::RateMeShown, true);
    Prefs::Save();
}

}  // namespace tw
