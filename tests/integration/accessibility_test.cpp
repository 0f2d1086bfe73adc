// The accessibility options through the real binary: each is switched on the settings'
// accessibility page, stored and kept after a restart; reduced motion leaves the camera still
// when a shake preset fires; the longer tap window makes a tap jump higher. Off, nothing changes.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "support/run_game.h"
#include "support/temp_dir.h"

namespace tw::test {
namespace {

using json = nlohmann::json;

constexpr const char* kState = R"({"cmd":"state"})";

// Ends each command with a newline, the last one too, so the script the game reads has no
// unterminated line.
std::string Lines(const std::vector<std::string>& lines) {
    std::string s;
    for (const auto& l : lines) s += l + "\n";
    return s;
}

// One temporary folder serves the whole test, and each run in it saves under the same "save"
// folder. That is what lets a second run stand for a restart. It also means a setting left by one
// run is there for the next.
class AccessibilityTest : public ::testing::Test {
protected:
    TempDir dir;

    // Runs the game once from start to exit and keeps only the answers that carry both "frame" and
    // "access". An index into the result therefore counts the state commands in the script, not
    // all its commands.
    std::vector<json> States(const std::string& args, const std::vector<std::string>& script) {
        GameRun run = RunGame(dir, "--headless --seed 3 --data-dir " + (dir.path() / "save").string() + " " + args,
                              Lines(script));
        // EXPECT, because googletest's ASSERT macros can't be used in a function that returns a
        // value. A failed run still returns what it has, so callers check the size before they
        // index.
        EXPECT_EQ(run.status, 0) << run.err;
        std::vector<json> states;
        for (const json& a : run.Answers()) {
            EXPECT_TRUE(a.value("ok", false)) << a.dump();
            if (a.contains("frame") && a.contains("access")) states.push_back(a);
        }
        return states;
    }
    // Gives two commands in one string, joined by a newline. Both options are written each time,
    // off as well as on, so a run does not inherit the choice an earlier run left in the shared
    // save folder.
    std::string Prefs(bool reducedMotion, bool longerTap) {
        return std::string(R"({"cmd":"prefs","set":"AccessReducedMotion","int":)") + (reducedMotion ? "1" : "0") +
               "}\n" + R"({"cmd":"prefs","set":"AccessLongerTapWindow","int":)" + (longerTap ? "1" : "0") + "}";
    }
};

TEST_F(AccessibilityTest, EachOptionIsSwitchedOnThePageStoredAndKeptAfterARestart) {
    // States are taken before any switch, after the first and after the second. The last one also
    // shows that switching the second option leaves the first one on.
    auto first = States("", {R"({"cmd":"wait","frames":30})", kState,
                             R"({"cmd":"invoke","object":"UI/Settings","component":"UISettings","method":"OpenFromMainMenu"})",
                             R"({"cmd":"wait","frames":20})", R"({"cmd":"click","object":"AccessButton"})",
                             R"({"cmd":"wait","frames":5})", R"({"cmd":"click","object":"ReducedMotion"})",
                             R"({"cmd":"wait","frames":2})", kState, R"({"cmd":"click","object":"LongerTapWindow"})",
                             R"({"cmd":"wait","frames":2})", kState, R"({"cmd":"quit"})"});
    ASSERT_EQ(first.size(), 3u);
    EXPECT_EQ(first[0]["access"], json::parse(R"({"reducedMotion":false,"longerTapWindow":false})"));
    EXPECT_EQ(first[1]["access"], json::parse(R"({"reducedMotion":true,"longerTapWindow":false})"));
    EXPECT_EQ(first[2]["access"], json::parse(R"({"reducedMotion":true,"longerTapWindow":true})"));
    auto second = States("", {R"({"cmd":"wait","frames":5})", kState,
                              R"({"cmd":"prefs","get":"AccessReducedMotion"})", R"({"cmd":"quit"})"});
    ASSERT_EQ(second.size(), 1u);
    EXPECT_EQ(second[0]["access"], first[2]["access"]);
}

// Camera positions over the frames after the big shake preset fires mid-run (or after nothing).
std::vector<std::pair<float, float>> CameraTrack(const std::vector<json>& states) {
    std::vector<std::pair<float, float>> out;
    for (const json& s : states) out.emplace_back(s["camera"]["x"].get<float>(), s["camera"]["y"].get<float>());
    return out;
}

TEST_F(AccessibilityTest, ReducedMotionLeavesTheCameraUnshakenByAShakeThatMovesItOtherwise) {
    // Samples the camera 12 times, 2 frames apart, so over 24 frames. Runs differ only in the
    // option and the shake command, and the seed is fixed, so whole tracks can be compared for
    // exact equality.
    auto track = [&](bool reduced, bool shake) {
        std::vector<std::string> script = {Prefs(reduced, false), R"({"cmd":"wait","seconds":1.5})",
                                           R"({"cmd":"tap"})", R"({"cmd":"wait","seconds":0.5})"};
        if (shake) script.push_back(R"({"cmd":"invoke","object":"ShakeBig","method":"Shake"})");
        for (int i = 0; i < 12; ++i) script.insert(script.end(), {R"({"cmd":"wait","frames":2})", kState});
        return CameraTrack(States("--scene test_run_gap", script));
    };
    const auto still = track(false, false), shaken = track(false, true);
    const auto reducedStill = track(true, false), reducedShaken = track(true, true);
    ASSERT_EQ(still.size(), 12u);
    // This has to hold for the last check to mean anything: a preset that moved nothing would pass
    // with reduced motion too.
    EXPECT_NE(still, shaken) << "the preset shakes the camera with the option off";
    EXPECT_EQ(reducedStill, still) << "the option changes nothing else";
    EXPECT_EQ(reducedShaken, reducedStill) << "with reduced motion the camera does not move for the shake";
}

TEST_F(AccessibilityTest, TheLongerTapWindowMakesATapJumpHigher) {
    // The highest of 30 samples, 2 frames apart, after the second tap. A peak between two samples
    // is missed by at most a frame either way, in both runs alike.
    auto peak = [&](bool longer) {
        std::vector<std::string> script = {Prefs(false, longer), R"({"cmd":"wait","seconds":1.5})", R"({"cmd":"tap"})",
                                           R"({"cmd":"wait","seconds":0.5})", R"({"cmd":"tap"})"};
        for (int i = 0; i < 30; ++i) script.insert(script.end(), {R"({"cmd":"wait","frames":2})", kState});
        // Starts far below the scene. With no states both peaks stay at -1e9, and the final
        // comparison fails instead of passing on nothing.
        float top = -1e9f;
        for (const json& s : States("--scene test_run_gap", script)) top = std::max(top, s["player"]["y"].get<float>());
        return top;
    };
    const float normal = peak(false), longer = peak(true);
    EXPECT_GT(longer, normal + 0.1f) << normal << " vs " << longer;
}

}  // namespace
}  // namespace tw::test
