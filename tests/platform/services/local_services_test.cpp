// The desktop stand-ins for the outside services: the analytics file, the games service's
// stored achievements and scores, the reminders file, and which links may be opened.
#include <gtest/gtest.h>

#include <fstream>

#include "platform/base/clock.h"
#include "platform/base/log.h"
#include "platform/services/analytics_sink.h"
#include "platform/services/link_opener.h"
#include "platform/services/local_games_service.h"
#include "platform/services/local_notifications.h"
#include "platform/services/local_services.h"
#include "platform/store/prefs.h"
#include "support/run_game.h"
#include "support/temp_dir.h"

namespace tw::test {
namespace {

class LocalServicesTest : public ::testing::Test {
protected:
    // The services keep their state in statics, so each test points them at its own folder and
    // empties them, along with the settings store that holds the achievements and scores.
    void SetUp() override {
        LocalServices::Configure({dir.path(), false});
        AnalyticsSink::Reset();
        LocalNotifications::Reset();
        LocalGamesService::Reset();
        LinkOpener::Reset();
        Prefs::DeleteAll();
    }
    // Runs while `dir` still exists, since members are destroyed after TearDown; the services are
    // turned away from the folder before it goes.
    void TearDown() override {
        AnalyticsSink::Reset();
        LocalNotifications::Reset();
        LocalGamesService::Reset();
        LinkOpener::Reset();
        LocalServices::Configure({});
        Prefs::DeleteAll();
    }
    TempDir dir;
};

TEST_F(LocalServicesTest, EveryEventIsOneJsonLineInTheDataFolderAndIsHandedOutOnce) {
    AnalyticsSink::Record("engine", "level_end", {{"distance", 250}, {"kitname", "Kit_Tutorial"}});
    AnalyticsSink::Record("design", "Tutorial:Step1", nlohmann::ordered_json::object());
    AnalyticsSink::Record("attribution", "DeathMilstone", {{"amount", "20"}});
    // Read with no flush or close call in between, so a record has to be in the file by the time
    // Record returns.
    std::ifstream in(dir.path() / "analytics.jsonl");
    std::vector<nlohmann::json> lines;
    // The parser throws on a broken line, so this also proves that each line is a complete JSON
    // value by itself.
    for (std::string line; std::getline(in, line);) lines.push_back(nlohmann::json::parse(line));
    ASSERT_EQ(lines.size(), 3u);
    EXPECT_EQ(lines[0]["service"], "engine");
    EXPECT_EQ(lines[0]["name"], "level_end");
    // Value types survive: 250 comes back as a number, while the "20" below stays a string.
    EXPECT_EQ(lines[0]["params"]["distance"], 250);
    EXPECT_TRUE(lines[0]["time"].is_string());
    EXPECT_EQ(lines[2]["params"]["amount"], "20");
    EXPECT_EQ(AnalyticsSink::TakeNew().size(), 3u);
    EXPECT_TRUE(AnalyticsSink::TakeNew().empty()) << "each event is handed out once";
    AnalyticsSink::Record("design", "Tutorial:Step2", nlohmann::ordered_json::object());
    // The three earlier events were already handed out, so just the new one may appear.
    auto later = AnalyticsSink::TakeNew();
    ASSERT_EQ(later.size(), 1u);
    EXPECT_EQ(later[0].name, "Tutorial:Step2");
}

TEST_F(LocalServicesTest, AchievementsAndScoresAreKeptInTheSettingsStoreBestFirst) {
    EXPECT_FALSE(LocalGamesService::UnlockAchievement("tumblewick.run_1500")) << "not signed in";
    LocalGamesService::Initialise();
    LocalGamesService::Authenticate();
    // Unlocking the same id twice succeeds both times but stores it once. The plus sign joins the
    // ids in the stored string, so an id containing it would read back as two.
    const struct {
        const char* id;
        bool ok;
    } ids[] = {{"tumblewick.run_1500", true}, {"tumblewick.run_1500", true}, {"a", true}, {"", false},
               {"has space", false}, {"plus+sign", false}, {"ünï", false}};
    for (const auto& c : ids) EXPECT_EQ(LocalGamesService::UnlockAchievement(c.id), c.ok) << c.id;
    EXPECT_EQ(LocalGamesService::UnlockedAchievements(), (std::vector<std::string>{"tumblewick.run_1500", "a"}));
    EXPECT_EQ(Prefs::GetString(LocalGamesService::kAchievementsKey), "tumblewick.run_1500+a");

    // Twelve scores go in and ten stay. The list is full once 11 is added, so 12 pushes out 7 and
    // 13 pushes out 8. The two equal scores of 1200 both keep a place.
    for (int s : {300, 1200, 50, 1200, 900, 7, 8, 9, 10, 11, 12, 13}) EXPECT_TRUE(LocalGamesService::ReportScore("best", s));
    EXPECT_FALSE(LocalGamesService::ReportScore("best", -1));
    EXPECT_EQ(LocalGamesService::Scores("best"), (std::vector<int>{1200, 1200, 900, 300, 50, 13, 12, 11, 10, 9}));
    // A damaged stored list keeps what can be read.
    Prefs::SetString("GamesService_Leaderboard_best", "40+x+-5++99999999999+17");
    // Of the pieces between the plus signs, x is no number, -5 is negative, one is empty and
    // 99999999999 does not fit an int, which leaves 40 and 17 in order.
    EXPECT_EQ(LocalGamesService::Scores("best"), (std::vector<int>{40, 17}));
}

TEST_F(LocalServicesTest, RemindersSurviveInTheDataFolderAndABrokenFileIsSetAside) {
    const int64_t now = Clock::UnixSeconds();
    // With no file yet, the answer is simply an empty list.
    EXPECT_TRUE(LocalNotifications::LeftByLastSession().empty());
    LocalNotifications::Schedule({"Tumblewick", "Coins!", "", "Bell", "#3BB273", now, now + 3600});
    LocalNotifications::Schedule({"Tumblewick", "Come back", "", "Bell", "#3BB273", now, now + 7200});
    // Drops what is held in memory, so the next LeftByLastSession has to come from the file.
    LocalNotifications::Reset();  // the next start
    const auto& left = LocalNotifications::LeftByLastSession();
    ASSERT_EQ(left.size(), 2u);
    EXPECT_EQ(left[0].body, "Coins!");
    EXPECT_EQ(left[1].due, now + 7200);
    LocalNotifications::CancelAll();
    // A second simulated start, which shows that the cancellation reached the file and not just
    // memory.
    LocalNotifications::Reset();
    EXPECT_TRUE(LocalNotifications::LeftByLastSession().empty()) << "cancelled reminders are gone for good";

    // The first two files are unusable as a whole. The third has one good entry and one whose
    // title is a number, so the good one is kept and the other dropped.
    const struct {
        const char* text;
        size_t kept;
    } files[] = {{"not json", 0},
                 {"{\"version\":1}", 0},
                 {"{\"scheduled\":[{\"title\":\"A\",\"body\":\"B\",\"scheduledAt\":1,\"due\":2},{\"title\":5}]}", 1}};
    for (const auto& f : files) {
        dir.Write("notifications.json", f.text);
        LocalNotifications::Reset();
        // Marked after the Reset, so the error found below comes from reading the file.
        const uint64_t before = LogSystem::LastSeq();
        EXPECT_EQ(LocalNotifications::LeftByLastSession().size(), f.kept) << f.text;
        auto errors = LogSystem::Since(before, LogLevel::Error);
        ASSERT_FALSE(errors.empty()) << f.text;
        EXPECT_NE(errors[0].text.find("notifications.json"), std::string::npos) << errors[0].text;
        if (f.kept == 0) EXPECT_TRUE(std::filesystem::exists(dir.path() / "notifications.json.unreadable")) << f.text;
        // Cleared between cases, so a leftover from one cannot satisfy the check of the next.
        // Removing a file that does not exist is no error.
        std::filesystem::remove(dir.path() / "notifications.json.unreadable");
    }
}

TEST_F(LocalServicesTest, OnlyWebAndStoreAddressesAreOpened) {
    // The scheme matches in either case and must be followed by a real address. Spaces, line
    // breaks and a semicolon are refused wherever they stand.
    const struct {
        const char* url;
        bool opens;
    } cases[] = {{"https://tumblewick.example/privacy", true},
                 {"http://tumblewick.example", true},
                 {"HTTPS://tumblewick.example", true},
                 {"market://details?id=com.tumblewick.game", true},
                 {"file:///etc/passwd", false},
                 {"javascript:alert(1)", false},
                 {"ftp://tumblewick.example", false},
                 {"tumblewick.example", false},
                 {"https:", false},
                 {"https://", false},
                 {"https://a b", false},
                 {"https://a\nb", false},
                 {"https://example.com/;rm -rf ~", false},
                 {"", false}};
    for (const auto& c : cases) {
        // Problem returns an empty text for an address that may be opened, and it must agree with
        // what Open does.
        EXPECT_EQ(LinkOpener::Problem(c.url).empty(), c.opens) << c.url;
        EXPECT_EQ(LinkOpener::Open(c.url), c.opens) << c.url;
    }
    // The opened addresses are listed in order and exactly as given, capitals included; a refused
    // one leaves no entry.
    EXPECT_EQ(LinkOpener::Opened(), (std::vector<std::string>{"https://tumblewick.example/privacy",
                                                              "http://tumblewick.example", "HTTPS://tumblewick.example",
                                                              "market://details?id=com.tumblewick.game"}));
}

}  // namespace
}  // namespace tw::test
