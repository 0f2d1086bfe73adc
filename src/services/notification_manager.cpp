/*
 * Turns reminder requests into LocalNotification entries for the platform's scheduler. Schedule
 * takes a delay, makes it an absolute time and hands over to ScheduleGenericNotification, which
 * adds this component's icon and colour. Cancelling is static and works without an instance.
 */
#include "services/notification_manager.h"

#include <cmath>

#include "platform/base/clock.h"
#include "platform/services/local_notifications.h"

namespace tw {

void NotificationManager::Fields(FieldVisitor& v) {
    Behaviour::Fields(v);
    v("smallIcon", smallIcon);
    v("accentColour", accentColour);
}

void NotificationManager::Awake() {
    Inst = this;
    NotificationsHook::instance = this;
    LocalNotifications::LeftByLastSession();  // listed before the round cancels them
}

void NotificationManager::OnDestroy() {
    // Clears only pointers that still refer to this component, so a newer one stays registered.
    if (Inst == this) Inst = nullptr;
    if (NotificationsHook::instance == this) NotificationsHook::instance = nullptr;
}

void NotificationManager::CancelAllNotifications() { LocalNotifications::CancelAll(); }

void NotificationManager::Schedule(double delaySeconds, const std::string& title, const std::string& body,
                                   const std::string& sound) {
    // NaN, infinities and negative delays all mean "now". This has to come before llround, which
    // has no usable result for NaN or infinity.
    if (!std::isfinite(delaySeconds) || delaySeconds < 0) delaySeconds = 0;
    // A year at most: a reminder further away than that would never be seen.
    delaySeconds = std::min(delaySeconds, 365.0 * 24 * 3600);
    ScheduleGenericNotification(title, body, Clock::UnixSeconds() + static_cast<int64_t>(std::llround(delaySeconds)), sound);
}

void NotificationManager::ScheduleGenericNotification(const std::string& header, const std::string& body,
                                                      int64_t scheduledDate, const std::string&) {
    LocalNotification n;
    n.title = header;
    n.body = body;
    n.smallIcon = smallIcon;
    n.accentColour = accentColour;
    n.scheduledAt = Clock::UnixSeconds();
    // A date in the past is raised to the present, so due is never earlier than scheduledAt.
    n.due = std::max(scheduledDate, n.scheduledAt);
    LocalNotifications::Schedule(std::move(n));
}

}  // namespace tw
