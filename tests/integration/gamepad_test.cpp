// A gamepad through the real binary: the d-pad moves a focus over the sanctuary's buttons and
// South presses the focused one; with no focus South taps and holds like a finger, so it starts
// and jumps a run; East is the back key; a touch hides the focus.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/run_game.h"
#include "support/temp_dir.h"

namespace tw::test {
namespace {

using json = nlohmann::json;

constexpr const char* kState = R"({"cmd":"state"})";
constexpr const char* kPlay = "UI/MainMenu/Safe/Content/PlayButtons/Play";

std::string Pad(const std::string& button, const std::string& action = "tap") {
    return R"({"cmd":"pad","button":")" + button + R"(","action":")" + action + R"("})";
}
std::string Wait(int frames) { return R"({"cmd":"wait","frames":)" + std::to_string(frames) + "}"; }

class GamepadTest : public ::testing::Test {
protected:
    TempDir dir;

    std::vector<json> States(const std::vector<std::string>& script) {
        // A player past the first-time greeting, whose panel would take the focus.
        std::string lines = "{\"cmd\":\"prefs\",\"set\":\"FTUEPanel1Acknowledged\",\"int\":1}\n";
        for (const auto& l : script) lines += l + "\n";
        GameRun run = RunGame(dir, "--headless --seed 3 --data-dir " + (dir.path() / "save").string(), lines);
        EXPECT_EQ(run.status, 0) << run.err;
        std::vector<json> states;
        for (const json& a : run.Answers()) {
            EXPECT_TRUE(a.value("ok", false)) << a.dump();
            if (a.contains("focus")) states.push_back(a);
        }
        return states;
    }
};

// From the top of the sanctuary, five steps down reach the upgrade button and one left the play
// button beside it.
std::vector<std::string> ToPlay() {
    std::vector<std::string> s = {Wait(30), kState};
    for (int i = 0; i < 5; ++i) s.insert(s.end(), {Pad("down"), Wait(1)});
    s.insert(s.end(), {Pad("left"), Wait(1), kState});
    return s;
}

TEST_F(GamepadTest, TheDpadAndSouthPressThePlayButtonThenSouthStartsAndJumpsTheRun) {
    std::vector<std::string> script = ToPlay();
    script.insert(script.end(), {Pad("south"), Wait(90), kState,  // the run loaded, the body standing
                                 Pad("south"), Wait(20), kState,  // the first tap starts the run
                                 Wait(40), kState, Pad("south", "press"), Wait(6), kState, Wait(12), kState,
                                 Pad("south", "release"), Wait(2), kState});
    auto s = States(script);
    ASSERT_EQ(s.size(), 8u);
    EXPECT_TRUE(s[0]["focus"].is_null()) << "no focus until a direction is used";
    EXPECT_EQ(s[0]["state"], "MAIN_MENU");
    EXPECT_EQ(s[1]["focus"], kPlay);
    EXPECT_EQ(s[2]["state"], "SOR") << s[2].dump();
    EXPECT_TRUE(s[2]["focus"].is_null()) << "the pressed button's screen went: the focus hides";
    EXPECT_EQ(s[3]["state"], "PLAYING");
    EXPECT_TRUE(s[3]["camera"]["started"].get<bool>());
    const float groundY = s[4]["player"]["y"].get<float>();
    EXPECT_EQ(s[4]["player"]["state"], "Grounded") << s[4].dump();
    EXPECT_NE(s[5]["player"]["state"], "Grounded") << "South held jumps";
    EXPECT_GT(s[6]["player"]["y"].get<float>(), groundY + 0.5f) << "and the hold carries it up";
}

TEST_F(GamepadTest, EastIsTheBackKeyAndATouchHidesTheFocus) {
    std::vector<std::string> script = ToPlay();
    script.insert(script.end(), {R"({"cmd":"tap","x":130,"y":420})", kState,  // a tap on the habitat
                                 Pad("up"), Wait(1), kState,                  // back where it was
                                 Pad("east"), Wait(3), kState});
    auto s = States(script);
    ASSERT_EQ(s.size(), 5u);
    EXPECT_EQ(s[1]["focus"], kPlay);
    EXPECT_TRUE(s[2]["focus"].is_null()) << s[2].dump();
    EXPECT_EQ(s[2]["state"], "MAIN_MENU");
    EXPECT_EQ(s[3]["focus"], kPlay) << "a direction shows the focus again on the button it left";
    EXPECT_EQ(s[4]["popup"]["id"], "YesNo") << s[4]["popup"].dump();
}

}  // namespace
}  // namespace tw::test
