// Analytics, reminders, sharing, the games service and the developer overlay, through the real
// binary and its harness.
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "support/run_game.h"
#include "support/temp_dir.h"

namespace tw::test {
namespace {

// GoogleTest builds a new fixture for each test, so every test starts with its own temporary
// folder. Within one test each Play uses the same "save" folder below it, which makes a second
// Play a restart on the data the first one left.
class ServicesTest : public ::testing::Test {
protected:
    // The script holds one JSON command per line, and extra adds command-line options behind the
    // common ones. The exit status is checked with EXPECT rather than ASSERT, so a failed run is
    // still returned and the caller's own checks add to the report.
    GameRun Play(const std::string& script, const std::string& extra = "") {
        GameRun run = RunGame(dir, "--headless --seed 1 --data-dir " + data().string() + " " + extra, script);
        EXPECT_EQ(run.status, 0) << run.err;
        return run;
    }
    std::filesystem::path data() const { return dir.path() / "save"; }
    // Joins the events of all analytics answers in the order they were given. Answers without an
    // "events" key, such as those to waits and clicks, are skipped.
    static std::vector<nlohmann::json> Events(const GameRun& run) {
        std::vector<nlohmann::json> all;
        for (const auto& a : run.Answers())
            if (a.contains("events"))
                for (const auto& e : a["events"]) all.push_back(e);
        return all;
    }
    // Gives the first event of that name, or null when there is none. The pointer leads into the
    // caller's vector, so keep that vector in a variable if the result is used beyond a single
    // expression.
    static const nlohmann::json* Find(const std::vector<nlohmann::json>& events, const std::string& name) {
        for (const auto& e : events)
            if (e["name"] == name) return &e;
        return nullptr;
    }
    // Parses the raw output again as ordered_json, which keeps object keys in the order of the
    // text; plain nlohmann::json sorts them by name. Blank lines are skipped, and parse throws on
    // a line that is not JSON.
    static std::vector<nlohmann::ordered_json> Lines(const std::string& out) {
        std::vector<nlohmann::ordered_json> lines;
        std::istringstream in(out);
        for (std::string line; std::getline(in, line);)
            if (!line.empty()) lines.push_back(nlohmann::ordered_json::parse(line));
        return lines;
    }
    // State answers are recognised by their "scene" key, and each later one replaces the one
    // before. With no state answer in the run the result stays a null value.
    static nlohmann::json LastState(const GameRun& run) {
        nlohmann::json last;
        for (const auto& a : run.Answers())
            if (a.contains("scene")) last = a;
        return last;
    }
    TempDir dir;
};

// A fresh start runs the tutorial course; without a jump the runner soon meets its first pit.
constexpr const char* kDie = R"({"cmd":"wait","frames":2}
{"cmd":"click","object":"UI/MainMenu/Safe/Content/PlayButtons/Play"}
{"cmd":"wait","seconds":1.5}
{"cmd":"tap"}
{"cmd":"wait","seconds":15}
)";

// The script asks for the analytics twice after the death: the first answer must carry the run's
// events and the second must be empty. The same level_end is then looked up in the file, so both
// outputs are compared with each other.
TEST_F(ServicesTest, ARunsDeathSendsLevelEndWithItsNineParametersToTheHarnessAndTheFile) {
    GameRun run = Play(std::string(kDie) + "{\"cmd\":\"state\"}\n{\"cmd\":\"analytics\"}\n{\"cmd\":\"analytics\"}\n");
    const auto answers = run.Answers();
    ASSERT_GE(answers.size(), 3u);
    EXPECT_EQ(LastState(run)["state"], "EOR") << "the run ended";
    const auto events = Events(run);
    const nlohmann::json* end = Find(events, "level_end");
    ASSERT_NE(end, nullptr) << run.out;
    EXPECT_EQ((*end)["service"], "engine");
    // In the order the game wrote them.
    std::vector<std::string> keys;
    // The keys of every level_end in the output go into one list, so the comparison below checks
    // the order and also the number of events: a second level_end would make 18 keys instead of
    // nine.
    for (const auto& line : Lines(run.out))
        if (line.contains("events"))
            for (const auto& e : line["events"])
                if (e["name"] == "level_end")
                    for (auto it = e["params"].begin(); it != e["params"].end(); ++it) keys.push_back(it.key());
    EXPECT_EQ(keys, (std::vector<std::string>{"name", "habitat", "characterlevel", "coins_collected", "exp_collected",
                                              "time_played", "kitname", "distance", "cause_of_death"}));
    EXPECT_EQ((*end)["params"]["habitat"], "SAVANNAH");
    // No fixed distance is expected. The event has to agree with the score in the state answer of
    // the same run, so a change to the course does not break this line.
    EXPECT_EQ((*end)["params"]["distance"], LastState(run)["score"]);
    EXPECT_FALSE((*end)["params"]["cause_of_death"].get<std::string>().empty());
    const nlohmann::json* start = Find(events, "start");
    ASSERT_NE(start, nullptr);
    EXPECT_EQ((*start)["service"], "progression");
    EXPECT_TRUE(answers.back()["events"].empty()) << "a second call has nothing new";

    // The file holds one JSON object per line. Exactly one level_end may be in it, although the
    // analytics were asked for twice, and its parameters must equal those the harness reported.
    std::ifstream file(data() / "analytics.jsonl");
    int levelEnds = 0;
    for (std::string line; std::getline(file, line);) {
        const auto j = nlohmann::json::parse(line);
        if (j["name"] == "level_end") {
            ++levelEnds;
            EXPECT_EQ(j["params"], (*end)["params"]);
        }
    }
    EXPECT_EQ(levelEnds, 1);
}

// The first run ends with the quit command, which leaves the reminders in notifications.json. The
// second run starts on the same folder and must report them as left over, with none of them still
// pending.
TEST_F(ServicesTest, QuittingSchedulesTheTwoRemindersAndTheNextStartListsThem) {
    Play("{\"cmd\":\"wait\",\"frames\":10}\n{\"cmd\":\"quit\"}\n");
    std::ifstream saved(data() / "notifications.json");
    const auto file = nlohmann::json::parse(saved);
    // An ASSERT, because the entries at index 0 and 1 are read further down.
    ASSERT_EQ(file["scheduled"].size(), 2u);
    for (const auto& n : file["scheduled"]) {
        EXPECT_EQ(n["title"], "Tumblewick");
        EXPECT_FALSE(n["body"].get<std::string>().empty());
        EXPECT_EQ(n["smallIcon"], "Bell");
        // Both times are read as 64-bit integers and only their difference is tested, so the check
        // does not depend on the clock of the machine.
        EXPECT_GE(n["due"].get<int64_t>() - n["scheduledAt"].get<int64_t>(), 3600);
    }
    // The first run's log is removed so that the two searches at the end can only be met by text
    // the second start wrote.
    std::filesystem::remove(data() / "tumblewick.log");

    GameRun next = Play("{\"cmd\":\"wait\",\"frames\":5}\n{\"cmd\":\"state\"}\n");
    const auto state = LastState(next);
    ASSERT_EQ(state["notifications"]["leftByLastSession"].size(), 2u) << next.out;
    EXPECT_TRUE(state["notifications"]["pending"].empty()) << "the start cancels them";
    EXPECT_EQ(state["notifications"]["leftByLastSession"][1]["body"], file["scheduled"][1]["body"]);
    const std::string log = Slurp(data() / "tumblewick.log");
    EXPECT_NE(log.find("Reminders left by the last session: 2"), std::string::npos) << log;
    EXPECT_NE(log.find(file["scheduled"][0]["body"].get<std::string>()), std::string::npos) << log;
}

TEST_F(ServicesTest, SharingWritesASquareScreenshotPngIntoTheDataFolder) {
    // kDie ends with a line break, so the commands added here start on a line of their own. The
    // last state is taken after both the button and the F12 key, which is why it lists two shares
    // while the first one is checked in detail.
    GameRun run = Play(std::string(kDie) + R"({"cmd":"state"}
{"cmd":"buttons"}
{"cmd":"click","object":"Services/Overlay/Safe/ShareButton"}
{"cmd":"wait","frames":5}
{"cmd":"state"}
{"cmd":"analytics"}
{"cmd":"key","name":"F12"}
{"cmd":"wait","frames":5}
{"cmd":"state"}
)");
    const auto answers = run.Answers();
    for (const auto& a : answers) EXPECT_TRUE(a["ok"].get<bool>()) << a.dump();
    const auto state = LastState(run);
    ASSERT_EQ(state["share"].size(), 2u) << "the button and the key";
    const std::filesystem::path shot = data() / "screenshot.png";
    // The game reports an absolute path, so the expected one is made absolute too before the
    // strings are compared.
    EXPECT_EQ(state["share"][0]["path"], std::filesystem::absolute(shot).string());
    EXPECT_EQ(state["share"][0]["mime"], "image/png");
    const std::string score = std::to_string(state["score"].get<int>());
    EXPECT_NE(state["share"][0]["text"].get<std::string>().find("I ran " + score), std::string::npos);
    // A PNG starts with an eight-byte signature whose bytes 1 to 3 read "PNG". The header chunk
    // follows with four bytes of length and four of type, which puts the width at byte 16 and the
    // height at byte 20. Reading the height touches byte 23, hence the demand for a certain size
    // first.
    const std::string png = Slurp(shot);
    ASSERT_GT(png.size(), 24u);
    EXPECT_EQ(png.substr(1, 3), "PNG");
    // PNG stores numbers with the highest byte first. The bytes 00 00 02 1C give 2 * 256 + 28 =
    // 540. The casts to unsigned char keep a byte of 0x80 or more from turning negative where char
    // is signed.
    auto be32 = [&](size_t at) {
        return (static_cast<unsigned char>(png[at]) << 24) | (static_cast<unsigned char>(png[at + 1]) << 16) |
               (static_cast<unsigned char>(png[at + 2]) << 8) | static_cast<unsigned char>(png[at + 3]);
    };
    EXPECT_EQ(be32(16), 540u);
    EXPECT_EQ(be32(20), 540u) << "a square as wide as the screen";
    EXPECT_NE(Find(Events(run), "ShareButton_Pressed_Success"), nullptr);
}

// The achievement is unlocked in the first run only, so its tick in the second run has to come
// from what was saved. The script takes one state with the panel open and another after the back
// key.
TEST_F(ServicesTest, UnlockedAchievementsAndReportedScoresStayForTheNextStartAndShowInThePanel) {
    Play(R"({"cmd":"wait","frames":5}
{"cmd":"invoke","object":"Services","component":"GameCenterHandler","method":"UnlockAchievement","args":["tumblewick.run_1500"]}
{"cmd":"quit"}
)");
    GameRun next = Play(R"({"cmd":"wait","frames":30}
{"cmd":"click","object":"Services/Overlay/Safe/MenuLeaderboardButton"}
{"cmd":"wait","frames":5}
{"cmd":"state"}
{"cmd":"find","object":"Services/Overlay/Safe/Achievements/Card/Rows/Row0/Got"}
{"cmd":"find","object":"Services/Overlay/Safe/Achievements/Card/Rows/Row1/Got"}
{"cmd":"back"}
{"cmd":"wait","frames":5}
{"cmd":"state"}
)");
    const auto answers = next.Answers();
    for (const auto& a : answers) EXPECT_TRUE(a["ok"].get<bool>()) << a.dump();
    nlohmann::json shown;
    // Keeps the first answer with "games", which is the state taken while the panel is open. The
    // later one, after the back key, is read through LastState at the end.
    for (const auto& a : answers)
        if (a.contains("games") && shown.is_null()) shown = a["games"];
    EXPECT_EQ(shown["achievements"], nlohmann::json::array({"tumblewick.run_1500"}));
    EXPECT_TRUE(shown["panel"].get<bool>());
    // Each command gets one answer, so the index is the command's place in the script counted from
    // 0: 4 is the find for Row0 and 5 the one for Row1.
    EXPECT_TRUE(answers[4]["activeSelf"].get<bool>()) << "the unlocked one is ticked";
    EXPECT_FALSE(answers[5]["activeSelf"].get<bool>()) << "the others are not";
    EXPECT_FALSE(LastState(next)["games"]["panel"].get<bool>()) << "the back key closes it";
}

TEST_F(ServicesTest, F3OpensTheDeveloperOverlayWithTheLogAndClosesIt) {
    GameRun run = Play(R"({"cmd":"wait","frames":5}
{"cmd":"key","name":"F3"}
{"cmd":"wait","frames":40}
{"cmd":"state"}
{"cmd":"find","object":"Services/Overlay/Safe/DebugOverlay/Panel/Lines/Line00"}
{"cmd":"key","name":"F3"}
{"cmd":"wait","frames":2}
{"cmd":"state"}
{"cmd":"key","name":"F13"}
)");
    const auto answers = run.Answers();
    // The checks below go by position: 3 is the state with the overlay open, 4 the first log line,
    // 7 the state after the second F3 and 8 the answer to F13. A command added to the script
    // shifts them.
    ASSERT_EQ(answers.size(), 9u);
    EXPECT_TRUE(answers[3]["shell"]["overlay"].get<bool>());
    EXPECT_NEAR(answers[3]["shell"]["fps"].get<double>(), 60.0, 0.5);
    EXPECT_FALSE(answers[3]["shell"]["frameRateLabel"].get<std::string>().empty());
    EXPECT_TRUE(answers[4]["active"].get<bool>());
    EXPECT_FALSE(answers[7]["shell"]["overlay"].get<bool>());
    // A refused command is answered with ok set to false and does not end the run with an error,
    // since Play still expects status 0. This is why the test has no loop demanding ok from every
    // answer.
    EXPECT_FALSE(answers[8]["ok"].get<bool>()) << "only F1 to F12";
}

// The analytics call near the start takes away the events of the launch, so the one at the end
// holds only what came after it. The popup is opened twice, answered first with Later and then
// with Rate.
TEST_F(ServicesTest, TheRateMeAnswersAreSentAsGivenAndRatingOpensTheStorePage) {
    GameRun run = Play(R"({"cmd":"wait","frames":30}
{"cmd":"analytics"}
{"cmd":"invoke","object":"UI","component":"UIManager","method":"RateMePopup"}
{"cmd":"wait","frames":20}
{"cmd":"click","object":"UI/Popups/Safe/Content/RateMePopup/Card/Later"}
{"cmd":"wait","frames":5}
{"cmd":"prefs","get":"RateMeFlowFinished"}
{"cmd":"invoke","object":"UI","component":"UIManager","method":"RateMePopup"}
{"cmd":"wait","frames":20}
{"cmd":"click","object":"UI/Popups/Safe/Content/RateMePopup/Card/Rate"}
{"cmd":"wait","frames":5}
{"cmd":"prefs","get":"RateMeFlowFinished"}
{"cmd":"state"}
{"cmd":"analytics"}
)");
    const auto answers = run.Answers();
    for (const auto& a : answers) EXPECT_TRUE(a["ok"].get<bool>()) << a.dump();
    ASSERT_EQ(answers.size(), 14u);
    // A preference that was never stored is answered with null, so this tells "not set" apart from
    // a stored 0.
    EXPECT_TRUE(answers[6]["value"].is_null()) << "Later does not end the flow";
    EXPECT_EQ(answers[11]["value"], 1) << "rating does";
    std::vector<std::string> actions;
    for (const auto& e : answers[13]["events"])
        if (e["name"] == "rate_me_panel") actions.push_back(e["params"]["action"]);
    EXPECT_EQ(actions, (std::vector<std::string>{"Later", "Yes"}));
    // The vector made by get lives until the end of this statement, long enough for the comparison
    // with null. The pointer must not be kept in a variable here.
    EXPECT_NE(Find(answers[13]["events"].get<std::vector<nlohmann::json>>(), "Going to App Store: com.tumblewick.game"), nullptr);
    // The whole list is compared, so it also shows that Later opened no link.
    EXPECT_EQ(answers[12]["links"], nlohmann::json::array({"market://details?id=com.tumblewick.game"}));
}

// The coins are added by command, so the upgrade does not depend on what a fresh save holds. The
// analytics are read once before the click and once after the confirmation, which lets the test
// place the event between the two.
TEST_F(ServicesTest, AHabitatUpgradeSendsSanctuaryLevelUpSavannahOnceAsADesignEvent) {
    GameRun run = Play(R"({"cmd":"prefs","set":"FTUEPanel1Acknowledged","int":1}
{"cmd":"wait","frames":30}
{"cmd":"invoke","object":"Services","component":"DebugButton","method":"AddCoins","args":[1000]}
{"cmd":"wait","frames":5}
{"cmd":"analytics"}
{"cmd":"click","object":"UI/MainMenu/Safe/Content/Upgrade/CanUpgrade/UpgradeButton"}
{"cmd":"wait","frames":30}
{"cmd":"click","object":"UI/Popups/Safe/Content/Upgrade/Card/Confirm"}
{"cmd":"wait","frames":30}
{"cmd":"analytics"}
)");
    const auto answers = run.Answers();
    for (const auto& a : answers) EXPECT_TRUE(a["ok"].get<bool>()) << a.dump();
    ASSERT_EQ(answers.size(), 10u);
    int levelUps = 0;
    for (const auto& e : answers[9]["events"])
        if (e["name"] == "SanctuaryLevelUp:SAVANNAH") {
            ++levelUps;
            EXPECT_EQ(e["service"], "design");
        }
    EXPECT_EQ(levelUps, 1) << answers[9].dump();
    for (const auto& e : answers[4]["events"]) EXPECT_NE(e["name"], "SanctuaryLevelUp:SAVANNAH") << "not before the upgrade";
}

TEST_F(ServicesTest, OnceTheTutorialIsBehindThePlayerTheRemindersAreOfferedOnce) {
    // These three preferences stand in for a finished tutorial. They are set before the first
    // wait, and they take answers 0 to 2, so the state after the wait is answer 4.
    const std::string done = R"({"cmd":"prefs","set":"FTUEPanel1Acknowledged","int":1}
{"cmd":"prefs","set":"FTUEPanel4Acknowledged","int":1}
{"cmd":"prefs","set":"FtueLevelPlayed","int":1}
)";
    GameRun run = Play(done + R"({"cmd":"wait","frames":40}
{"cmd":"state"}
{"cmd":"click","object":"UI/Popups/Safe/Content/YesNo/Card/Confirm"}
{"cmd":"wait","frames":30}
{"cmd":"prefs","get":"HasAcceptedNotiPopup"}
{"cmd":"prefs","get":"RateMeShown"}
{"cmd":"quit"}
)");
    auto answers = run.Answers();
    for (const auto& a : answers) EXPECT_TRUE(a["ok"].get<bool>()) << a.dump();
    ASSERT_EQ(answers.size(), 10u);
    EXPECT_EQ(answers[4]["popup"]["id"], "YesNo");
    EXPECT_EQ(answers[4]["popup"]["message"], "Would you like to know when your sanctuary has generated coins?");
    EXPECT_EQ(answers[7]["value"], 1) << "yes is remembered";
    EXPECT_EQ(answers[8]["value"], 1) << "then the rate-me step";

    // The second run sets no preferences and relies on those saved by the first. It waits the same
    // 40 frames after which the first run showed the question, so the popup is not absent just
    // because the test looked too early.
    GameRun again = Play("{\"cmd\":\"wait\",\"frames\":40}\n{\"cmd\":\"state\"}\n");
    EXPECT_TRUE(LastState(again)["popup"]["id"].is_null()) << "asked once";
}

TEST_F(ServicesTest, DownscaleDrawsAtThreeQuartersOfTheWindow) {
    // Three quarters of 1080 x 1920 is 810 x 1440. The run without the option is the control: the
    // same window must then be drawn at its full size.
    GameRun run = Play("{\"cmd\":\"wait\",\"frames\":3}\n{\"cmd\":\"state\"}\n", "--window 1080x1920 --downscale");
    EXPECT_EQ(LastState(run)["shell"]["resolution"], nlohmann::json::array({810, 1440}));
    GameRun plain = Play("{\"cmd\":\"wait\",\"frames\":3}\n{\"cmd\":\"state\"}\n", "--window 1080x1920");
    EXPECT_EQ(LastState(plain)["shell"]["resolution"], nlohmann::json::array({1080, 1920}));
    GameRun tall = Play("{\"cmd\":\"wait\",\"frames\":3}\n{\"cmd\":\"state\"}\n", "--window 1125x2436");
    EXPECT_TRUE(LastState(tall)["shell"]["notched"].get<bool>());
    EXPECT_FALSE(LastState(plain)["shell"]["notched"].get<bool>());
}

}  // namespace
}  // namespace tw::test
