// The ghost of the best run through the real binary: a second run of the same environment shows
// a ghost standing, frame by frame, where the first run's animal stood; the settings row hides it
// and is kept after a restart; a recording made on another course is dropped with a warning.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/run_game.h"
#include "support/temp_dir.h"

namespace tw::test {
namespace {

using json = nlohmann::json;

constexpr int kSamples = 300;  // ten seconds, a state every other frame
const std::string kKey = "GhostRunSAVANNAH";
const std::string kRow = "UI/Settings/Safe/Content/Board/Ghosts";

struct Sample {
    std::string round;
    float x = 0, y = 0;
    bool ghostShown = false;
    float gx = 0, gy = 0;
};

class GhostRunTest : public ::testing::Test {
protected:
    TempDir dir;

    std::vector<json> Run(const std::string& script) {
        GameRun run = RunGame(dir, "--headless --seed 3 --data-dir " + (dir.path() / "save").string(), script);
        EXPECT_EQ(run.status, 0) << run.err;
        return run.Answers();
    }
    // A run: the play button, a tap, then states; `before` goes ahead of the play button.
    static std::string RunScript(const std::string& before = "", const std::string& after = "") {
        std::string s = before + std::string(kPlayClick) + "\n{\"cmd\":\"wait\",\"frames\":30}\n{\"cmd\":\"tap\"}\n";
        for (int i = 0; i < kSamples; ++i) s += "{\"cmd\":\"wait\",\"frames\":2}\n{\"cmd\":\"state\"}\n";
        return s + after + "{\"cmd\":\"quit\"}\n";
    }
    static std::vector<Sample> Samples(const std::vector<json>& answers) {
        std::vector<Sample> out;
        for (const json& a : answers) {
            if (!a.contains("player") || !a.contains("ghost")) continue;
            Sample s;
            s.round = a["state"].get<std::string>();
            s.x = a["player"]["x"].get<float>();
            s.y = a["player"]["y"].get<float>();
            s.ghostShown = a["ghost"]["shown"].get<bool>();
            s.gx = a["ghost"]["x"].get<float>();
            s.gy = a["ghost"]["y"].get<float>();
            out.push_back(s);
        }
        return out;
    }
    static const json* Answer(const std::vector<json>& answers, const char* key) {
        for (const json& a : answers)
            if (a.contains(key)) return &a;
        return nullptr;
    }
};

TEST_F(GhostRunTest, ASecondRunShowsAGhostOnTheFirstRunsPositions) {
    const std::vector<Sample> first = Samples(Run(RunScript("", "{\"cmd\":\"prefs\",\"get\":\"" + kKey + "\"}\n")));
    ASSERT_EQ(first.size(), static_cast<size_t>(kSamples));
    int playing = 0;
    for (const Sample& s : first) {
        EXPECT_FALSE(s.ghostShown) << "no best run yet, so no ghost";
        if (s.round == "PLAYING") ++playing;
    }
    ASSERT_GT(playing, 30) << "the first run should last a while";
    ASSERT_NE(first.back().round, "PLAYING") << "the first run should have ended within the samples";

    const std::vector<Sample> second = Samples(Run(RunScript()));
    ASSERT_EQ(second.size(), first.size());
    int compared = 0;
    for (size_t i = 0; i < first.size(); ++i) {
        if (first[i].round != "PLAYING" || second[i].round != "PLAYING") continue;
        ASSERT_TRUE(second[i].ghostShown) << "sample " << i;
        // Positions are kept to 1/1024 of a unit.
        EXPECT_NEAR(second[i].gx, first[i].x, 0.001f) << "sample " << i;
        EXPECT_NEAR(second[i].gy, first[i].y, 0.001f) << "sample " << i;
        ++compared;
    }
    EXPECT_GT(compared, 30);
}

TEST_F(GhostRunTest, TheSettingsRowHidesTheGhostAndIsKeptAfterARestart) {
    Run(RunScript());
    const std::string openSettings =
        R"({"cmd":"wait","frames":2})" "\n"
        R"({"cmd":"invoke","object":"UI/Settings","component":"UISettings","method":"OpenFromMainMenu"})" "\n"
        R"({"cmd":"wait","frames":2})" "\n";
    const std::vector<json> off = Run(openSettings + "{\"cmd\":\"click\",\"object\":\"" + kRow + "\"}\n" +
                                      R"({"cmd":"wait","frames":2})" "\n" R"({"cmd":"state"})" "\n" +
                                      R"({"cmd":"prefs","get":"Ghosts"})" "\n" R"({"cmd":"quit"})" "\n");
    const json* state = Answer(off, "ghost");
    ASSERT_TRUE(state);
    EXPECT_FALSE((*state)["ghost"]["enabled"].get<bool>());

    const std::vector<Sample> hidden = Samples(Run(RunScript()));
    int playing = 0;
    for (const Sample& s : hidden) {
        EXPECT_FALSE(s.ghostShown);
        if (s.round == "PLAYING") ++playing;
    }
    EXPECT_GT(playing, 30);

    // On again: the ghost is back.
    Run(openSettings + "{\"cmd\":\"click\",\"object\":\"" + kRow + "\"}\n" R"({"cmd":"quit"})" "\n");
    bool seen = false;
    for (const Sample& s : Samples(Run(RunScript()))) seen = seen || s.ghostShown;
    EXPECT_TRUE(seen);
}

TEST_F(GhostRunTest, ARecordingOfAnotherCourseIsDroppedWithAWarning) {
    // A well-formed recording whose course fingerprint is not this course's.
    const std::string other = "G1;1;SomeModel;99999;AgAAAA==";
    const std::vector<json> answers =
        Run(RunScript("{\"cmd\":\"prefs\",\"set\":\"" + kKey + "\",\"string\":\"" + other + "\"}\n",
                      "{\"cmd\":\"log\"}\n"));
    for (const Sample& s : Samples(answers)) EXPECT_FALSE(s.ghostShown);
    const json* log = nullptr;
    for (const json& a : answers)
        if (a.contains("lines") || a.contains("log")) log = &a;
    ASSERT_TRUE(log);
    EXPECT_NE(log->dump().find("another course"), std::string::npos) << log->dump();
    // The run replaced it with its own recording.
    const std::vector<json> after = Run("{\"cmd\":\"prefs\",\"get\":\"" + kKey + "\"}\n{\"cmd\":\"quit\"}\n");
    ASSERT_FALSE(after.empty());
    EXPECT_EQ(after[0].dump().find(other), std::string::npos) << after[0].dump();
}

}  // namespace
}  // namespace tw::test
