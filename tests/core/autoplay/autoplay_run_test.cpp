// The bot through the real binary: --autoplay on the game course and on the one-challenge runs,
// the harness command that switches it, and the replay after a death.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "support/run_game.h"
#include "support/temp_dir.h"

namespace tw::test {
namespace {

struct Sample {
    std::string round, body, death;
    float x = 0, y = 0;
    int presses = -1;  // -1: no bot in the scene
};

// `commands`, then `seconds` of states sampled every `every` frames.
std::string Sampled(const std::string& commands, double seconds, int every = 5) {
    std::string s = commands;
    const int n = static_cast<int>(seconds * 60 / every);
    for (int i = 0; i < n; ++i)
        s += "{\"cmd\":\"wait\",\"frames\":" + std::to_string(every) + "}\n{\"cmd\":\"state\"}\n";
    return s;
}

Sample Read(const nlohmann::json& a) {
    Sample s;
    s.round = a.value("state", "");
    s.body = a["player"].value("state", "");
    s.x = a["player"].value("x", 0.0f);
    s.y = a["player"].value("y", 0.0f);
    s.death = a.value("death", "");
    if (a.contains("autoplay")) s.presses = a["autoplay"].value("presses", -1);
    return s;
}

std::vector<Sample> Samples(const GameRun& run) {
    std::vector<Sample> out;
    for (const auto& a : run.Answers())
        if (a.contains("player")) out.push_back(Read(a));
    return out;
}

// How far the first round got, and whether it ended in a death.
struct FirstRound {
    float furthest = 0;
    bool died = false;
    std::string cause;
};

FirstRound First(const std::vector<Sample>& samples) {
    FirstRound r;
    for (const Sample& s : samples) {
        if (s.body == "Dead" || s.body == "Dying") {
            r.died = true;
            r.cause = s.death;
            break;
        }
        r.furthest = std::max(r.furthest, s.x);
    }
    return r;
}

class AutoplayRunTest : public ::testing::Test {
protected:
    GameRun Play(const std::string& scene, int seed, const std::string& script, bool autoplay = true) {
        GameRun run = RunGame(dir, std::string("--headless ") + (autoplay ? "--autoplay " : "") + "--seed " +
                                       std::to_string(seed) + " --scene " + scene + " --data-dir " +
                                       (dir.path() / ("save" + std::to_string(++runs))).string(),
                              script);
        EXPECT_EQ(run.status, 0) << run.err;
        return run;
    }
    TempDir dir;
    int runs = 0;
};

TEST_F(AutoplayRunTest, OnTheGameCourseItRunsPastTheFirstChallengesWithoutDying) {
    int past = 0;
    for (int seed : {1, 2, 3}) {
        const GameRun run = Play("game", seed, Sampled("", 30.0));
        const auto samples = Samples(run);
        ASSERT_FALSE(samples.empty()) << run.out;
        EXPECT_EQ(samples.back().round, "PLAYING") << "seed " << seed;
        const FirstRound r = First(samples);
        if (seed == 1) {
            EXPECT_GT(r.furthest, 100.0f) << "seed 1 died of " << r.cause;
            EXPECT_FALSE(r.died && r.furthest < 100.0f) << r.cause;
        }
        past += r.furthest > 100.0f ? 1 : 0;
    }
    EXPECT_GE(past, 2) << "most seeds get past x = 100 in 30 s";
}

// One challenge right after the start; the bot gets past it and keeps running.
TEST_F(AutoplayRunTest, ItClearsEachOneChallengeRun) {
    struct Case {
        const char* scene;
        float beyond;  // x past the challenge
        float y;       // the height it runs at there
    };
    for (const Case& c : {Case{"test_run_gap", 10.0f, 0.46f}, Case{"test_run_water", 10.0f, 0.46f},
                          Case{"test_run_sand", 9.5f, 0.46f}, Case{"test_run_spikes", 9.0f, 0.46f},
                          Case{"test_run_wall", 32.0f, 2.46f}, Case{"test_run_vine", 12.5f, 0.46f}}) {
        const GameRun run = Play(c.scene, 1, Sampled("", 8.0));
        const auto samples = Samples(run);
        ASSERT_FALSE(samples.empty()) << c.scene << "\n" << run.out;
        const FirstRound r = First(samples);
        EXPECT_FALSE(r.died) << c.scene << ": " << r.cause;
        EXPECT_GT(r.furthest, c.beyond) << c.scene;
        const Sample& end = samples.back();
        EXPECT_EQ(end.body, "Grounded") << c.scene;
        EXPECT_NEAR(end.y, c.y, 0.05f) << c.scene;
        EXPECT_GE(end.presses, 1) << c.scene;
    }
}

TEST_F(AutoplayRunTest, TheHarnessCommandSwitchesItOnAndOff) {
    // Off (never started): the body waits for a tap. On: it plays. Off again: nothing more is
    // pressed, so the run ends at the course's end and stays ended.
    const GameRun run = Play("test_run_gap", 1,
                             "{\"cmd\":\"wait\",\"seconds\":1.5}\n{\"cmd\":\"state\"}\n"
                             "{\"cmd\":\"autoplay\"}\n"
                             "{\"cmd\":\"autoplay\",\"on\":true}\n{\"cmd\":\"wait\",\"seconds\":3}\n{\"cmd\":\"state\"}\n"
                             "{\"cmd\":\"autoplay\",\"on\":false}\n{\"cmd\":\"wait\",\"seconds\":11}\n{\"cmd\":\"state\"}\n",
                             false);
    const auto a = run.Answers();
    ASSERT_EQ(a.size(), 9u) << run.out;
    EXPECT_EQ(a[1]["state"], "SOR");
    EXPECT_FALSE(a[1].contains("autoplay")) << "no bot yet";
    EXPECT_EQ(a[2]["ok"], false);
    EXPECT_NE(a[2].value("error", "").find("\"on\""), std::string::npos) << a[2].dump();
    EXPECT_EQ(a[3]["ok"], true);
    EXPECT_EQ(a[3]["on"], true);
    const Sample on = Read(a[5]);
    EXPECT_EQ(on.round, "PLAYING");
    EXPECT_GT(on.x, 8.5f) << "over the gap";
    EXPECT_GE(on.presses, 1);
    EXPECT_EQ(a[6]["on"], false);
    const Sample off = Read(a[8]);
    EXPECT_EQ(off.presses, on.presses) << "nothing pressed while off";
    EXPECT_EQ(off.round, "EOR") << "ran off the end and nobody replayed";
}

TEST_F(AutoplayRunTest, AfterADeathItReplaysAndPlaysTheNextRound) {
    // The harness's tap is too short for the spikes; the bot takes over from the death.
    const GameRun run = Play("test_run_spikes", 1,
                             "{\"cmd\":\"wait\",\"seconds\":1.5}\n{\"cmd\":\"tap\"}\n{\"cmd\":\"wait\",\"seconds\":1}\n"
                             "{\"cmd\":\"state\"}\n{\"cmd\":\"autoplay\",\"on\":true}\n" +
                                 Sampled("", 9.0) + "{\"cmd\":\"prefs\",\"get\":\"RoundsPlayed\"}\n",
                             false);
    const auto a = run.Answers();
    ASSERT_GE(a.size(), 5u) << run.out;
    EXPECT_EQ(a[3]["player"]["state"], "Dead") << a[3].dump();
    EXPECT_EQ(a.back()["value"], 1) << "one round ended and the next began";
    auto samples = Samples(run);
    samples.erase(samples.begin());  // the death before the bot
    bool replayed = false;
    float furthest = 0;
    for (const Sample& s : samples) {
        if (s.round == "SOR") replayed = true;
        if (replayed) furthest = std::max(furthest, s.x);
        if (replayed) EXPECT_NE(s.body, "Dead") << "at " << s.x;
    }
    EXPECT_TRUE(replayed);
    EXPECT_GT(furthest, 9.0f) << "over the spikes this time";
    EXPECT_EQ(samples.back().round, "PLAYING");
}

TEST_F(AutoplayRunTest, TheHelpNamesTheFlag) {
    const GameRun run = RunGame(dir, "--help");
    EXPECT_EQ(run.status, 0);
    EXPECT_NE(run.out.find("--autoplay"), std::string::npos) << run.out;
}

}  // namespace
}  // namespace tw::test
