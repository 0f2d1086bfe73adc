#pragma once
// Local reminders: the round schedules two when the app quits and cancels them at the next start.
// When created it lists what the last session scheduled (in the log, and as shown where due).
#include <string>

#include "core/round_hooks.h"
#include "platform/scene/component.h"

namespace tw {

class NotificationManager : public Behaviour, public NotificationsHook {
public:
    std::string smallIcon = "Bell";
    std::string accentColour = "#3BB273";  // green

    static inline NotificationManager* Inst = nullptr;

    // NotificationsHook
    void Init() override {}
    void CancelAll() override { CancelAllNotifications(); }
    void Schedule(double delaySeconds, const std::string& title, const std::string& body,
                  const std::string& sound) override;

    static void CancelAllNotifications();
    // `scheduledDate` in clock seconds since 1970; `audioSound` is not used by the reminders.
    void ScheduleGenericNotification(const std::string& header, const std::string& body, int64_t scheduledDate,
                                     const std::string& audioSound);

    void Awake() override;
    void OnDestroy() override;
    void Fields(FieldVisitor& v) override;
};

}  // namespace tw
