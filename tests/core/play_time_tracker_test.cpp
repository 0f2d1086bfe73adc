// Play time across sessions: the stored total plus the time since focus came back.
#include <gtest/gtest.h>

#include <chrono>

#include "core/play_time_tracker.h"
#include "platform/base/clock.h"
#include "platform/base/log.h"
#include "platform/scene/scene.h"
#include "platform/store/prefs.h"
#include "util/stored_keys.h"

namespace tw::test {
namespace {

// Checks how play time is summed over sessions by sending focus changes to a tracker and moving
// the shared clock by hand instead of waiting. Gaining focus starts a session, and losing it adds
// the session to the stored total. Clock shift and preferences are global, so both are reset
// before and after each test.
class PlayTimeTrackerTest : public ::testing::Test {
protected:
    void SetUp() override {
        Prefs::DeleteAll();
        Clock::ResetShift();
        tracker = scene.CreateGameObject("Tracker")->AddComponent<PlayTimeTracker>();
    }
    void TearDown() override {
        Clock::ResetShift();
        Prefs::DeleteAll();
    }
    // The total is stored as text, and std::stod throws if there is no number in it, so call this
    // only once a total has been written.
    double StoredSeconds() { return std::stod(StoredKeys::ReadString(StoredKeys::StoredGlobalPlayTime)); }
    Scene scene{"tracker"};
    PlayTimeTracker* tracker = nullptr;
};

TEST_F(PlayTimeTrackerTest, SessionsAddUpAcrossFocusChanges) {
    StoredKeys::WriteString(StoredKeys::StoredGlobalPlayTime, "100.5");
    tracker->OnApplicationFocus(true);
    Clock::Advance(std::chrono::seconds(30));
    // 100.5 stored plus 30 running gives 130.5, before anything is saved. The half second of
    // tolerance absorbs real time passing.
    EXPECT_NEAR(PlayTimeTracker::GlobalPlayTime().count(), 130.5, 0.5);
    tracker->OnApplicationFocus(false);
    EXPECT_NEAR(StoredSeconds(), 130.5, 0.5);

    Clock::Advance(std::chrono::seconds(600));  // away: not counted
    tracker->OnApplicationFocus(true);
    Clock::Advance(std::chrono::seconds(20));
    tracker->OnApplicationFocus(false);
    // 130.5 plus 20 gives 150.5; counting the 600 seconds away would give 750.5.
    EXPECT_NEAR(StoredSeconds(), 150.5, 0.5);
}

TEST_F(PlayTimeTrackerTest, LosingFocusLogsTheTotal) {
    const auto start = LogSystem::LastSeq();
    tracker->OnApplicationFocus(true);
    tracker->OnApplicationFocus(false);
    const auto lines = LogSystem::Since(start, LogLevel::Log);
    EXPECT_TRUE(std::any_of(lines.begin(), lines.end(),
                            [](auto& l) { return l.text.rfind("Global play time: ", 0) == 0; }));
}

TEST_F(PlayTimeTrackerTest, AnUnreadableStoredTotalCountsFromZeroWithAWarning) {
    // The whole text must be a non-negative number: "12s" is refused, not read as 12.
    for (const char* bad : {"soon", "-5", "12s"}) {
        SCOPED_TRACE(bad);
        StoredKeys::WriteString(StoredKeys::StoredGlobalPlayTime, bad);
        const auto start = LogSystem::LastSeq();
        EXPECT_DOUBLE_EQ(PlayTimeTracker::StoredGlobalPlayTime().count(), 0.0);
        const auto warnings = LogSystem::Since(start, LogLevel::Warning);
        ASSERT_FALSE(warnings.empty());
        EXPECT_NE(warnings.back().text.find("StoredGlobalPlayTime"), std::string::npos);
    }
}

}  // namespace
}  // namespace tw::test
