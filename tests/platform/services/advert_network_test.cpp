// The simulated advert network: fill and event order per mode, events only between frames, the
// close button at any moment, the flaky mix repeating with its seed, interstitial readiness.
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "platform/services/advert_network.h"

namespace tw {
namespace {

using Events = std::vector<std::string>;

// Writes the view's calls into the same list as the network's callbacks, so one comparison checks
// the order of both.
class FakeView : public AdvertView {
public:
    // Null until Start fills it in; Present and Dismiss use it unchecked, so it must be set before
    // the view is handed to the network.
    Events* events = nullptr;
    void Present(const std::string& placement) override { events->push_back("present:" + placement); }
    void Dismiss() override { events->push_back("dismiss"); }
};

class AdvertNetworkTest : public ::testing::Test {
protected:
    // One shared instance serves all the tests, so Start configures it anew and TearDown puts a
    // plain mode back.
    AdvertNetwork& net = AdvertNetwork::Get();
    Events events;
    FakeView view;

    // Sets the mode and seed first, then the handlers, Init and the view. It does not clear
    // `events`, so a test that calls it twice clears the list itself.
    void Start(AdvertMode mode, uint64_t seed = 1, bool withView = true) {
        net.Configure(mode, seed);
        AdvertNetwork::Handlers h;
        h.rewardedVideoRewarded = [this](const std::string& p) { events.push_back("rewarded:" + p); };
        h.rewardedVideoClosed = [this] { events.push_back("closed"); };
        h.rewardedVideoShowFailed = [this](const std::string& why) { events.push_back("failed:" + why); };
        net.SetHandlers(h);
        net.Init("9d3fa0c2");
        view.events = &events;
        if (withView) net.SetView(&view);
    }
    void TearDown() override { net.Configure(AdvertMode::Always, 0); }
    // Runs the network in steps of a sixtieth of a second, as a game loop would. The total can
    // overshoot `s` by about one step, so the checks keep a margin around each deadline.
    void Seconds(float s) {
        for (float t = 0; t < s; t += 1.0f / 60.0f) net.Tick(1.0f / 60.0f);
    }
};

struct OrderCase {
    const char* name;
    AdvertMode mode;
    float closeAfter;  // below 0: watched to the end
    Events expected;
};

TEST_F(AdvertNetworkTest, EachModeReportsItsEventsInItsOrder) {
    // The modes differ in the tail of the list. Always rewards and then closes, LateReward closes
    // and then rewards, an early close brings no reward in either, and Never reports a failure
    // without presenting anything.
    const std::vector<OrderCase> cases = {
        {"always, watched", AdvertMode::Always, -1, {"present:Claim", "dismiss", "rewarded:Claim", "closed"}},
        {"always, closed early", AdvertMode::Always, 2.0f, {"present:Claim", "dismiss", "closed"}},
        {"late reward, watched", AdvertMode::LateReward, -1, {"present:Claim", "dismiss", "closed", "rewarded:Claim"}},
        {"late reward, closed early", AdvertMode::LateReward, 1.0f, {"present:Claim", "dismiss", "closed"}},
        {"never", AdvertMode::Never, -1, {"failed:no fill"}},
    };
    for (const OrderCase& c : cases) {
        SCOPED_TRACE(c.name);
        // The list is shared by all the cases, so what the last one left has to go first.
        events.clear();
        Start(c.mode);
        EXPECT_EQ(net.IsRewardedVideoAvailable(), c.mode != AdvertMode::Never);
        net.ShowRewardedVideo("Claim");
        if (c.closeAfter >= 0) {
            Seconds(c.closeAfter);
            EXPECT_TRUE(net.showing());
            net.CloseByPlayer();
        }
        // Runs on well past the end of the video, so a late reward has time to arrive, and a
        // reward wrongly given after an early close would show up too.
        Seconds(AdvertNetwork::kVideoSeconds + 3.0f);
        EXPECT_EQ(events, c.expected);
        EXPECT_FALSE(net.showing());
        EXPECT_FALSE(net.busy());
    }
}

TEST_F(AdvertNetworkTest, TheVideoCountsDownForItsLengthAndTheLateRewardComesAMomentAfterTheClose) {
    Start(AdvertMode::LateReward);
    net.ShowRewardedVideo("Coins");
    EXPECT_FLOAT_EQ(net.secondsLeft(), AdvertNetwork::kVideoSeconds);
    Seconds(AdvertNetwork::kVideoSeconds - 0.5f);
    EXPECT_TRUE(net.showing());
    // The tolerance is about three ticks, which absorbs the rounding of the stepped time.
    EXPECT_NEAR(net.secondsLeft(), 0.5f, 0.05f);
    EXPECT_EQ(net.placement(), "Coins");
    // Takes the clock about 0.1 s past the end of the video, so the close has been reported and
    // the wait for the late reward has begun.
    Seconds(0.6f);
    EXPECT_FALSE(net.showing());
    EXPECT_EQ(events.back(), "closed");
    // About 0.1 s of the delay has already run, so this stops roughly 0.1 s short of the reward.
    // The 0.4 s after it ends about 0.3 s past it.
    Seconds(AdvertNetwork::kLateRewardDelay - 0.2f);
    EXPECT_EQ(events.back(), "closed");
    Seconds(0.4f);
    EXPECT_EQ(events.back(), "rewarded:Coins");
}

TEST_F(AdvertNetworkTest, EventsArriveAtTheNextTickNeverInsideTheCallThatCausedThem) {
    Start(AdvertMode::Always);
    net.ShowRewardedVideo("Claim");
    net.CloseByPlayer();
    // The view is told at once, inside the call, while the closed event waits for a tick.
    EXPECT_EQ(events, (Events{"present:Claim", "dismiss"}));
    // A tick of zero length is enough: delivery needs a tick, not the passing of time.
    net.Tick(0.0f);
    EXPECT_EQ(events, (Events{"present:Claim", "dismiss", "closed"}));
    Start(AdvertMode::Never);
    events.clear();
    net.ShowRewardedVideo("Claim");
    EXPECT_TRUE(events.empty());
    net.Tick(0.0f);
    EXPECT_EQ(events, Events{"failed:no fill"});
}

TEST_F(AdvertNetworkTest, AVideoCannotShowWithoutAViewOrOverAnother) {
    // Started without a view, so the show has to fail even though this mode has fill.
    Start(AdvertMode::Always, 1, false);
    net.ShowRewardedVideo("Claim");
    net.Tick(0.0f);
    EXPECT_EQ(events, Events{"failed:nothing to show the video on"});
    events.clear();
    net.SetView(&view);
    net.ShowRewardedVideo("Claim");
    net.ShowRewardedVideo("Coins");
    net.Tick(0.0f);
    // The second show fails without disturbing the first: there is one present and no dismiss.
    EXPECT_EQ(events, (Events{"present:Claim", "failed:a video is already on screen"}));
    // The view going away ends the video unwatched (and is not touched on its way out).
    events.clear();
    // The expected list holds neither a dismiss nor a reward, just the close.
    net.SetView(nullptr);
    net.Tick(0.0f);
    EXPECT_EQ(events, Events{"closed"});
    EXPECT_FALSE(net.showing());
}

TEST_F(AdvertNetworkTest, FlakyMixesTheThreeFillsAndRepeatsWithItsSeed) {
    // Plays 60 turns and returns one letter for each: n for no fill, r for a reward before the
    // close, l for a reward after it. Start configures the network with the seed again, so each
    // call begins the sequence from its start.
    auto draws = [this](uint64_t seed) {
        Start(AdvertMode::Flaky, seed);
        std::string kinds;
        for (int i = 0; i < 60; ++i) {
            events.clear();
            if (!net.IsRewardedVideoAvailable()) {
                kinds += 'n';
                net.ShowRewardedVideo("Claim");  // fails, and loads nothing new
                net.Tick(0.0f);
                EXPECT_EQ(events.back(), "failed:no fill");
                // The empty slot fills again (or not) a moment later.
                Seconds(AdvertNetwork::kRefillSeconds + 0.1f);
                continue;
            }
            net.ShowRewardedVideo("Claim");
            // The extra second must cover the late reward's delay. Cut shorter, a late fill would
            // still end in "closed" and be counted as r.
            Seconds(AdvertNetwork::kVideoSeconds + 1.0f);
            // A normal fill ends with the close and a late one with the reward, so the last event
            // alone tells them apart.
            kinds += events.back() == "closed" ? 'r' : 'l';
        }
        return kinds;
    };
    const std::string first = draws(7);
    EXPECT_EQ(draws(7), first);
    EXPECT_NE(draws(8), first);
    // All three letters must occur, otherwise the equal strings above could come from a mix that
    // never varies.
    EXPECT_EQ(std::set<char>(first.begin(), first.end()), (std::set<char>{'n', 'r', 'l'})) << first;
}

TEST_F(AdvertNetworkTest, TheInterstitialIsReadyOnceLoadedWhenTheNetworkHasFill) {
    for (auto [mode, ready] : {std::pair{AdvertMode::Always, true}, std::pair{AdvertMode::LateReward, true},
                               std::pair{AdvertMode::Never, false}}) {
        Start(mode);
        // Checked after each Start, so an interstitial loaded in the mode before must not carry
        // over.
        EXPECT_FALSE(net.IsInterstitialReady());
        net.LoadInterstitial();
        EXPECT_EQ(net.IsInterstitialReady(), ready) << AdvertNetwork::ModeName(mode);
    }
}

TEST_F(AdvertNetworkTest, ModesReadFromTheirNamesAndNothingElse) {
    for (AdvertMode m : {AdvertMode::Always, AdvertMode::Never, AdvertMode::Flaky, AdvertMode::LateReward}) {
        AdvertMode read = AdvertMode::Always;
        ASSERT_TRUE(AdvertNetwork::ParseMode(AdvertNetwork::ModeName(m), read));
        EXPECT_EQ(read, m);
    }
    // Starts at a value other than the enum's Always, so a failed parse that wrote a fallback
    // there would be noticed by the last check.
    AdvertMode read = AdvertMode::Never;
    // The match is exact: another case, a part of a name or a trailing space is refused.
    for (const char* bad : {"", "Always", "late", "sometimes", "never "}) EXPECT_FALSE(AdvertNetwork::ParseMode(bad, read));
    EXPECT_EQ(read, AdvertMode::Never);
}

}  // namespace
}  // namespace tw
