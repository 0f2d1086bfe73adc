// The analytics wrapper: session time in whole minutes (halves to the even neighbour), each name
// sent to its service, the attribution key checked, and the rate-me answers.
#include <gtest/gtest.h>

#include "platform/base/log.h"
#include "platform/scene/scene.h"
#include "platform/scene/time.h"
#include "platform/services/analytics_sink.h"
#include "platform/store/prefs.h"
#include "services/analytics_manager.h"
#include "services/rate_me_analytics.h"
#include "util/stored_keys.h"

namespace tw::test {
namespace {

// The event sink, the manager's class state and the stored settings are shared by the whole
// process, so they are cleared before each test; a leftover event would upset the exact counts
// below.
class AnalyticsManagerTest : public ::testing::Test {
protected:
    void SetUp() override {
        AnalyticsSink::Reset();
        AnalyticsManager::ResetClassState();
        Prefs::DeleteAll();
    }
    void TearDown() override {
        AnalyticsSink::Reset();
        // The hook may still point at a manager whose scene was destroyed when the test body
        // ended.
        AnalyticsHook::instance = nullptr;
        Prefs::DeleteAll();
    }
};

// An exact half goes to the even minute: 90 s is 1.5 and gives 2, 150 s is 2.5 and also gives 2,
// 210 s is 3.5 and gives 4. Just past the half, as with 30.1 or 150.1 s, it rounds up as usual.
TEST_F(AnalyticsManagerTest, SessionTimeIsWholeMinutesWithHalvesToTheEvenNeighbour) {
    const struct {
        double seconds;
        int minutes;
    } cases[] = {{0, 0}, {29.9, 0}, {30, 0}, {30.1, 1}, {60, 1}, {89.9, 1}, {90, 2}, {150, 2},
                 {150.1, 3}, {210, 4}, {270, 4}, {330, 6}, {3600, 60}};
    for (const auto& c : cases) EXPECT_EQ(AnalyticsManager::SessionMinutes(c.seconds), c.minutes) << c.seconds << " s";
}

TEST_F(AnalyticsManagerTest, TheSessionTimeEventCarriesTheMinutesOfScaledGameTime) {
    Time::Reset();
    // The game clock is set by hand instead of running frames. 150 s sits on a half, so the
    // expected 2 also shows that the event uses the same rounding as SessionMinutes.
    Time::time = 150.0;
    AnalyticsManager::SendGameAnalyticEventWithSessionTimeFTUE("Start");
    Time::time = 210.0;
    AnalyticsManager::SendGameAnalyticEventWithSessionTime("Played");
    auto events = AnalyticsSink::TakeNew();
    ASSERT_EQ(events.size(), 2u);
    EXPECT_EQ(events[0].service, "design");
    // The FTUE variant puts its prefix before the name; the plain one sends the name unchanged.
    EXPECT_EQ(events[0].name, "FTUE:Start");
    EXPECT_EQ(events[0].params["value"].get<float>(), 2.0f);
    EXPECT_EQ(events[1].name, "Played");
    EXPECT_EQ(events[1].params["value"].get<float>(), 4.0f);
    // The clock is static and the fixture does not reset it.
    Time::Reset();
}

TEST_F(AnalyticsManagerTest, EachNameGoesToItsService) {
    Scene scene("analytics");
    // Adding the component to an active object wakes it, and that registers it as the hook used
    // below.
    auto* manager = scene.CreateGameObject("Services")->AddComponent<AnalyticsManager>();
    ASSERT_EQ(AnalyticsHook::instance, manager);
    AnalyticsSink::TakeNew();  // whatever waking sent
    // A colon alone does not make a design event: the app store line has one and still goes to the
    // engine service. "Tutorial" without a step goes there too, while "progression" has a service
    // of its own.
    const struct {
        const char* name;
        nlohmann::ordered_json params;
        const char* service;
    } cases[] = {
        {"Tutorial:Step2", nlohmann::ordered_json::object(), "design"},
        {"SanctuaryLevelUp:SAVANNAH", nlohmann::ordered_json::object(), "design"},
        {"AdSource:Jackpot", nlohmann::ordered_json::object(), "design"},
        {"DeathMilstone:20", nlohmann::ordered_json::object(), "design"},
        {"LevelUp:Christmas Elves", nlohmann::ordered_json::object(), "design"},
        {"level_end", {{"name", "Lion"}}, "engine"},
        {"rate_me_panel", {{"action", "shown"}}, "engine"},
        {"Going to App Store: com.tumblewick.game", nlohmann::ordered_json::object(), "engine"},
        {"Tutorial", nlohmann::ordered_json::object(), "engine"},  // no category, no design event
        {"progression", {{"status", "fail"}, {"level", "ARCTIC"}, {"score", 420}}, "progression"},
    };
    for (const auto& c : cases) {
        AnalyticsHook::instance->Event(c.name, c.params);
        auto events = AnalyticsSink::TakeNew();
        // Exactly one event per call, so a name sent to two services fails as well.
        ASSERT_EQ(events.size(), 1u) << c.name;
        EXPECT_EQ(events[0].service, c.service) << c.name;
    }
    // The loop above checks just the service; this repeats the call to check that the parameters
    // arrive unchanged, with the score still a number.
    AnalyticsHook::instance->Event("progression", {{"status", "fail"}, {"level", "ARCTIC"}, {"score", 420}});
    auto progression = AnalyticsSink::TakeNew();
    ASSERT_EQ(progression.size(), 1u);
    EXPECT_EQ(progression[0].params, (nlohmann::ordered_json{{"status", "fail"}, {"level", "ARCTIC"}, {"score", 420}}));
    // Attribution has its own entry point, and the amount is passed and kept as text.
    AnalyticsHook::instance->AttributionEvent("DeathMilstone", "50");
    auto attribution = AnalyticsSink::TakeNew();
    ASSERT_EQ(attribution.size(), 1u);
    EXPECT_EQ(attribution[0].service, "attribution");
    EXPECT_EQ(attribution[0].params["amount"], "50");
}

TEST_F(AnalyticsManagerTest, ABrokenAttributionKeyIsReplacedByTheBuiltInOneWithAnError) {
    // A valid key is 32 characters of capital letters and digits. The refused ones are lower case,
    // 31 characters, 33 characters, 32 with a dash at the end, and empty.
    const struct {
        const char* key;
        bool valid;
    } cases[] = {{"KQ7TPMRA2XBN5VDEJ8HCLW3FGU6YSZ4P", true}, {"ABCDEFGHIJKLMNOPQRSTUVWXYZ012345", true},
                 {"kq7tpmra2xbn5vdej8hclw3fgu6ysz4p", false}, {"KQ7TPMRA2XBN5VDEJ8HCLW3FGU6YSZ4", false},
                 {"KQ7TPMRA2XBN5VDEJ8HCLW3FGU6YSZ4PX", false}, {"KQ7TPMRA2XBN5VDEJ8HCLW3FGU6YSZ4-", false}, {"", false}};
    for (const auto& c : cases) EXPECT_EQ(AnalyticsManager::IsValidAttributionKey(c.key), c.valid) << c.key;

    Scene scene("analytics");
    GameObject* g = scene.CreateGameObject("Services");
    // The object is switched off while the component is added, so the bad key is in place before
    // waking checks it.
    g->SetActive(false);
    auto* manager = g->AddComponent<AnalyticsManager>();
    manager->attributionKey = "not a key";
    // Marks the place in the log, so the count below covers the errors logged from waking on.
    const uint64_t before = LogSystem::LastSeq();
    g->SetActive(true);
    EXPECT_EQ(AnalyticsManager::ActiveAttributionKey(), "KQ7TPMRA2XBN5VDEJ8HCLW3FGU6YSZ4P");
    auto errors = LogSystem::Since(before, LogLevel::Error);
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_NE(errors[0].text.find("attributionKey"), std::string::npos) << errors[0].text;
    // The replacement must also reach the service: the last event sent carries the built-in key,
    // not the text set on the component.
    manager->Init();
    auto events = AnalyticsSink::TakeNew();
    ASSERT_FALSE(events.empty());
    EXPECT_EQ(events.back().params["key"], "KQ7TPMRA2XBN5VDEJ8HCLW3FGU6YSZ4P");
}

// The whole word has to match apart from case. "yess" and " yes" leave the flow unfinished, so
// neither a prefix match nor trimming is allowed, yet both are still sent as events.
TEST_F(AnalyticsManagerTest, YesOrNoInAnyCaseFinishesTheRateMeFlowAndEveryAnswerIsSentAsGiven) {
    const struct {
        const char* action;
        bool finishes;
    } cases[] = {{"Yes", true}, {"yes", true}, {"YES", true}, {"No", true}, {"nO", true},
                 {"Later", false}, {"", false}, {"yess", false}, {" yes", false}, {"Rate", false}};
    for (const auto& c : cases) {
        // The finished flag is stored, so without this the "Yes" rows would leave it set for
        // "Later".
        Prefs::DeleteAll();
        RateMeAnalytics::Answer(c.action);
        EXPECT_EQ(StoredKeys::ReadFlag(StoredKeys::RateMeFlowFinished), c.finishes) << '"' << c.action << '"';
        auto events = AnalyticsSink::TakeNew();
        ASSERT_EQ(events.size(), 1u) << c.action;
        EXPECT_EQ(events[0].service, "engine");
        EXPECT_EQ(events[0].name, "rate_me_panel");
        EXPECT_EQ(events[0].params, (nlohmann::ordered_json{{"action", c.action}})) << "the word unchanged";
    }
}

}  // namespace
}  // namespace tw::test
