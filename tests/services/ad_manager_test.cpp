// Rewarded videos: whatever order the network reports the reward and the close in, exactly one
// of the caller's two actions runs, once; a reward reported within the grace after the close
// counts as watched, one after it does not.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/scene/scene.h"
#include "platform/services/advert_network.h"
#include "services/ad_manager.h"
#include "platform/store/prefs.h"
#include "util/coroutine_target.h"
#include "util/stored_keys.h"

namespace tw {
namespace {

// The network gets a view that draws nothing, so its video runs on ticks alone. A video here ends
// by ticking to its length or by an explicit CloseByPlayer.
class NullView : public AdvertView {
public:
    void Present(const std::string&) override {}
    void Dismiss() override {}
};

// AdManager and AdvertNetwork are process-wide singletons, while the scene and the recorded
// outcomes belong to one test. Start therefore puts both singletons back to a known state before a
// test makes its requests.
class AdManagerTest : public ::testing::Test {
protected:
    Scene scene{"ads"};
    NullView view;
    AdManager& ads = AdManager::Instance();
    // One entry per action run, in the order they ran. Comparing the whole list catches a wrong
    // outcome, a missing one and a second one alike.
    std::vector<std::string> outcomes;

    void SetUp() override {
        CoroutineTarget::Inst = nullptr;  // the last test's scene is gone
        Start(AdvertMode::Always);
    }
    void TearDown() override {
        ads.ResetForTests();
        AdvertNetwork::Get().Configure(AdvertMode::Always, 0);
    }
    // The mode and the view go in before Init, because Init starts the network with them. Calling
    // this again inside a test drops the previous request. The host that times the grace is added
    // only when none exists, so table loops that restart for every row keep a single one;
    // withClock false skips adding a host but does not remove one already there.
    void Start(AdvertMode mode, bool withClock = true) {
        AdvertNetwork::Get().Configure(mode, 3);
        AdvertNetwork::Get().SetView(&view);
        ads.ResetForTests();
        ads.Init();
        AdvertNetwork::Get().Tick(0.0f);  // the offerwall credits answer from Init
        if (withClock && !CoroutineTarget::Inst) scene.CreateGameObject("Host")->AddComponent<CoroutineTarget>();
    }
    void Show(const std::string& placement = "Claim", const std::string& tag = "") {
        // The tag is captured by value, since the actions may run many frames after this call has
        // returned.
        AdManager::ShowIncentivized(placement, [this, tag] { outcomes.push_back("success" + tag); },
                                    [this, tag] { outcomes.push_back("failure" + tag); });
    }
    // Real seconds on the scene (the grace) and on the network (its video and events).
    void Seconds(float s) {
        // Both clocks move together in steps of a sixtieth, the scene first. Zero or negative
        // seconds run no step at all, so a check after Seconds(0) sees just what the request
        // itself did.
        for (float t = 0; t < s; t += 1.0f / 60.0f) {
            scene.Frame(1.0f / 60.0f);
            AdvertNetwork::Get().Tick(1.0f / 60.0f);
        }
    }
};

// One step of what the network reports: the reward, the close, a failure to show, or time.
struct Step {
    char kind;  // 'R' reward, 'C' close, 'F' show failed, 'w' wait
    // Read for 'w' alone; the other kinds leave it at zero.
    float seconds = 0.0f;
};

struct OrderCase {
    const char* name;
    std::vector<Step> steps;
    const char* outcome;
};

// The manager's handlers are called directly and the network is not ticked, so the rows decide the
// order of events completely. For example, close, 0.6 seconds, reward gives success because the
// grace is still running, while a wait of grace plus 0.2 has already settled the request as a
// failure.
TEST_F(AdManagerTest, EveryEventOrderEndsInExactlyOneOutcome) {
    const float grace = AdManager::kLateRewardGrace;
    const std::vector<OrderCase> cases = {
        {"reward, then close", {{'R'}, {'C'}}, "success"},
        {"close, then the reward a moment later", {{'C'}, {'w', 0.6f}, {'R'}}, "success"},
        {"close, then the reward just inside the grace", {{'C'}, {'w', grace - 0.2f}, {'R'}}, "success"},
        {"close, then the reward after the grace", {{'C'}, {'w', grace + 0.2f}, {'R'}}, "failure"},
        {"close and no reward", {{'C'}, {'w', grace + 1.0f}}, "failure"},
        {"show failed", {{'F'}}, "failure"},
        {"show failed, then stray close and reward", {{'F'}, {'C'}, {'R'}}, "failure"},
        {"reward, close, a second close and reward", {{'R'}, {'C'}, {'C'}, {'R'}}, "success"},
        {"close, reward twice", {{'C'}, {'R'}, {'R'}}, "success"},
        {"reward twice, then close", {{'R'}, {'R'}, {'C'}}, "success"},
        {"close, failure report, late reward", {{'C'}, {'F'}, {'R'}}, "failure"},
    };
    for (const OrderCase& c : cases) {
        SCOPED_TRACE(c.name);
        outcomes.clear();
        Start(AdvertMode::Always);
        Show();
        // Without an accepted request the events below would have nothing to settle, and the row
        // would prove nothing.
        ASSERT_TRUE(ads.inFlight());
        for (const Step& s : c.steps) {
            switch (s.kind) {
                case 'R': ads.OnRewardedVideoRewarded("Claim"); break;
                case 'C': ads.OnRewardedVideoClosed(); break;
                case 'F': ads.OnRewardedVideoShowFailed("no fill"); break;
                case 'w': {
                    // Only the grace's clock: the network's own video is not part of this table.
                    for (float t = 0; t < s.seconds; t += 1.0f / 60.0f) scene.Frame(1.0f / 60.0f);
                    break;
                }
            }
        }
        // Runs past the end of the grace after the last event. In "close, reward twice" a grace
        // timer left running after the reward would add a "failure" here.
        for (float t = 0; t < grace + 1.0f; t += 1.0f / 60.0f) scene.Frame(1.0f / 60.0f);
        EXPECT_EQ(outcomes, std::vector<std::string>{c.outcome});
        EXPECT_FALSE(ads.inFlight());
    }
}

struct NetworkCase {
    const char* name;
    AdvertMode mode;
    // Seconds from the request to the player's close.
    float closeAfter;  // below 0: watched to the end
    const char* outcome;
    // Counted from the request, not from the close. The 0.1 added in the rows is about six steps
    // of slack for frame rounding.
    float outcomeBy;  // seconds after the request
};

// Here the network itself produces the reward and the close, so its timing and the manager's grace
// are tested together.
TEST_F(AdManagerTest, ThroughTheNetworkEachModeAndCloseGivesItsOneOutcome) {
    const float video = AdvertNetwork::kVideoSeconds;
    const std::vector<NetworkCase> cases = {
        {"always, watched", AdvertMode::Always, -1, "success", video + 0.1f},
        {"always, closed early", AdvertMode::Always, 1.0f, "failure", 1.0f + AdManager::kLateRewardGrace + 0.1f},
        {"late reward, watched", AdvertMode::LateReward, -1, "success", video + AdvertNetwork::kLateRewardDelay + 0.1f},
        {"late reward, closed early", AdvertMode::LateReward, 2.0f, "failure",
         2.0f + AdManager::kLateRewardGrace + 0.1f},
        {"never", AdvertMode::Never, -1, "failure", 0.0f},
    };
    for (const NetworkCase& c : cases) {
        SCOPED_TRACE(c.name);
        outcomes.clear();
        Start(c.mode);
        Show();
        if (c.closeAfter >= 0) {
            Seconds(c.closeAfter);
            // Before the close nothing may have been decided, neither success nor failure.
            EXPECT_TRUE(outcomes.empty());
            AdvertNetwork::Get().CloseByPlayer();
        }
        // The time already spent before the close is taken off. A row closed at 2 seconds and due
        // at 2 + grace + 0.1 runs another grace + 0.1 here. The "never" row runs no step, so its
        // failure must have come from within Show.
        Seconds(c.outcomeBy - (c.closeAfter >= 0 ? c.closeAfter : 0.0f));
        EXPECT_EQ(outcomes, std::vector<std::string>{c.outcome});
        // Leaves room for a late reward or an expiring grace to run a second action by mistake.
        Seconds(5.0f);
        EXPECT_EQ(outcomes, std::vector<std::string>{c.outcome});
    }
}

TEST_F(AdManagerTest, WithNoFillTheFailureRunsAtOnceAndNoActionIsNeeded) {
    Start(AdvertMode::Never);
    EXPECT_FALSE(AdManager::IsIncentivisedReady());
    EXPECT_FALSE(AdManager::IsInterstitialReady());
    Show();
    EXPECT_EQ(outcomes, std::vector<std::string>{"failure"});
    AdManager::ShowIncentivized("Claim", nullptr, nullptr);  // no callbacks, no crash
    EXPECT_FALSE(ads.inFlight());
}

// The refusal runs the second caller's failure action before Show returns, and must not overwrite
// the actions stored for the first.
TEST_F(AdManagerTest, ASecondRequestWhileAVideoIsOnScreenFailsAndTheFirstKeepsItsActions) {
    Show("Claim", "-first");
    Show("Coins", "-second");
    EXPECT_EQ(outcomes, std::vector<std::string>{"failure-second"});
    Seconds(AdvertNetwork::kVideoSeconds + 0.5f);
    EXPECT_EQ(outcomes, (std::vector<std::string>{"failure-second", "success-first"}));
}

// After the close the first request is merely waiting for a late reward, so a new one may take its
// place. The old one is settled before the new one starts, which keeps a later reward from being
// credited to the wrong caller.
TEST_F(AdManagerTest, ANewRequestDuringTheGraceEndsTheOldOneAsFailedFirst) {
    Start(AdvertMode::LateReward);
    Show("Claim", "-first");
    Seconds(1.0f);
    AdvertNetwork::Get().CloseByPlayer();
    Seconds(0.2f);
    EXPECT_TRUE(ads.waitForRewarded());
    Show("Coins", "-second");
    EXPECT_EQ(outcomes, std::vector<std::string>{"failure-first"});
    Seconds(AdvertNetwork::kVideoSeconds + AdvertNetwork::kLateRewardDelay + 0.5f);
    EXPECT_EQ(outcomes, (std::vector<std::string>{"failure-first", "success-second"}));
}

TEST_F(AdManagerTest, WithoutAClockForTheGraceAnUnwatchedCloseFailsAtOnce) {
    // SetUp has already made a host, and Start with false would leave it in place, so it has to be
    // destroyed first.
    scene.DestroyImmediate(CoroutineTarget::Inst->gameObject());
    Start(AdvertMode::Always, false);
    ASSERT_EQ(CoroutineTarget::Inst, nullptr);
    Show();
    ads.OnRewardedVideoClosed();
    EXPECT_EQ(outcomes, std::vector<std::string>{"failure"});
    // The request is already settled, so this reward must change nothing.
    ads.OnRewardedVideoRewarded("Claim");
    EXPECT_EQ(outcomes, std::vector<std::string>{"failure"});
}

TEST_F(AdManagerTest, AnEmptyPlacementPlaysTheDefaultVideo) {
    Show("");
    EXPECT_EQ(AdvertNetwork::Get().placement(), "DefaultRewardedVideo");
    Show("Coins");  // refused: one on screen
    EXPECT_EQ(AdvertNetwork::Get().placement(), "DefaultRewardedVideo");
}

// The manager has to let go of the finished request before running its action; otherwise the inner
// request would be refused as a second one. The first wait ends about half a second into the inner
// video, so the count is still 1, and the second wait carries it to its end.
TEST_F(AdManagerTest, AnActionMayAskForTheNextVideoAtOnce) {
    int successes = 0;
    AdManager::ShowIncentivized("Claim", [&] {
        ++successes;
        AdManager::ShowIncentivized("Coins", [&] { ++successes; }, nullptr);
    }, nullptr);
    Seconds(AdvertNetwork::kVideoSeconds + 0.5f);
    EXPECT_EQ(successes, 1);
    EXPECT_EQ(AdvertNetwork::Get().placement(), "Coins");
    Seconds(AdvertNetwork::kVideoSeconds + 0.5f);
    EXPECT_EQ(successes, 2);
}

TEST_F(AdManagerTest, TheRoundReachesItThroughItsHookAfterRegistration) {
    AdsHook* hook = &AdManager::Instance();
    int runs = 0;
    // Success adds 1 and failure adds 100, so a total of 1 means one success and no failure; both
    // actions together would give 101 and a repeated success 2.
    hook->ShowRewarded("Rescue", [&] { ++runs; }, [&] { runs += 100; });
    EXPECT_TRUE(hook->InterstitialReady());
    Seconds(AdvertNetwork::kVideoSeconds + 0.5f);
    EXPECT_EQ(runs, 1);
}

// The network's key is a setting: a stored key is what the network is started with, an absent or
// empty one gives the built-in key.
TEST_F(AdManagerTest, TheNetworkStartsWithTheStoredAppKey) {
    struct Case {
        const char* stored;  // null: absent
        const char* expected;
    };
    for (const Case& c : {Case{nullptr, "9d3fa0c2"}, Case{"", "9d3fa0c2"}, Case{"test-account-7", "test-account-7"}}) {
        // Clears what the previous row stored, so that the null row really has no key.
        Prefs::DeleteKey("AdNetworkAppKeyAndroid");
        if (c.stored) Prefs::SetString("AdNetworkAppKeyAndroid", c.stored);
        // The manager is reset first so that Init starts the network afresh and reads the key
        // again for this row.
        ads.ResetForTests();
        AdvertNetwork::Get().Configure(AdvertMode::Always, 3);
        ads.Init();
        EXPECT_EQ(AdvertNetwork::Get().appKey(), c.expected) << (c.stored ? c.stored : "(absent)");
    }
    // Stored settings outlive the test and this fixture does not clear them.
    Prefs::DeleteKey("AdNetworkAppKeyAndroid");
}

}  // namespace
}  // namespace tw
