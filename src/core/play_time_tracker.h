#pragma once
// Total play time across sessions: stored as seconds in "StoredGlobalPlayTime" when the app
// loses focus, plus the time since this session (re)gained focus.
#include <chrono>

#include "platform/base/clock.h"
#include "platform/scene/component.h"

namespace tw {

class PlayTimeTracker : public Behaviour {
public:
    using Seconds = std::chrono::duration<double>;

    static inline Clock::TimePoint sessionStart = Clock::Now();

    static Seconds StoredGlobalPlayTime();
    static void SetStoredGlobalPlayTime(Seconds total);
    static Seconds GlobalPlayTime();

    void OnApplicationFocus(bool focused) override;
};

}  // namespace tw
