#pragma once
// Local reminders on the desktop: scheduled reminders are kept in notifications.json in the data
// folder. At the next start they are listed in the log; those already due are shown on the
// desktop when a notification daemon answers there (notify-send on a session bus), and nothing
// breaks where none does.
#include <cstdint>
#include <string>
#include <vector>

namespace tw {

struct LocalNotification {
    std::string title, body, sound, smallIcon, accentColour;
    int64_t scheduledAt = 0;  // clock seconds since 1970 (UTC)
    int64_t due = 0;
};

class LocalNotifications {
public:
    // Reads what the last session left (once per process), lists it in the log and shows what
    // is due. Later calls answer the same list.
    static const std::vector<LocalNotification>& LeftByLastSession();
    static void Schedule(LocalNotification notification);
    static void CancelAll();
    static const std::vector<LocalNotification>& Pending();
    // Shows one on the desktop now; false with a reason when there is no daemon to show it.
    static bool ShowOnDesktop(const LocalNotification& notification, std::string* why);
    static void Reset();  // forgets everything in memory (tests)
};

}  // namespace tw
