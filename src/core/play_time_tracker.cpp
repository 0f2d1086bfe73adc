/*
 * Adds the running session to a stored total whenever focus is lost. Gaining focus restarts the
 * session clock, which keeps time spent in the background out of the saved total.
 */
#include "core/play_time_tracker.h"

#include <charconv>
#include <string>

#include "platform/base/log.h"
#include "platform/store/prefs.h"
#include "util/stored_keys.h"

namespace tw {

PlayTimeTracker::Seconds PlayTimeTracker::StoredGlobalPlayTime() {
    const std::string text = StoredKeys::ReadString(StoredKeys::StoredGlobalPlayTime);
    double seconds = 0.0;
    auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), seconds);
    // The whole text must be a number: "12.5" is accepted, while "12.5s", "-3" and an empty text
    // count as 0. The negated comparison also rejects NaN, which seconds < 0.0 would let through.
    if (ec != std::errc() || end != text.data() + text.size() || !(seconds >= 0.0)) {
        Debug::LogWarning("StoredGlobalPlayTime: '" + text + "' is not a number of seconds; counting from 0");
        seconds = 0.0;
    }
    return Seconds(seconds);
}

void PlayTimeTracker::SetStoredGlobalPlayTime(Seconds total) {
    char buf[64];
    auto [end, ec] = std::to_chars(buf, buf + sizeof buf, total.count());
    StoredKeys::WriteString(StoredKeys::StoredGlobalPlayTime, std::string_view(buf, static_cast<size_t>(end - buf)));
}

PlayTimeTracker::Seconds PlayTimeTracker::GlobalPlayTime() {
    return StoredGlobalPlayTime() + std::chrono::duration_cast<Seconds>(Clock::Now() - sessionStart);
}

void PlayTimeTracker::OnApplicationFocus(bool focused) {
    if (focused) {
        sessionStart = Clock::Now();
        return;
    }
    const Seconds total = GlobalPlayTime();
    Debug::Log("Global play time: " + std::to_string(total.count()));
    SetStoredGlobalPlayTime(total);
    // The next session starts counting when focus comes back.
    sessionStart = Clock::Now();
}

}  // namespace tw
