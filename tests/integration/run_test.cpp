// A run through the real binary: the body falls onto the course, the first tap starts the run,
// jumps clear gaps, surfaces and death zones kill with their causes, and the death pause ends
// the round. The small test_run_* scenes put one challenge right after the start.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "support/run_game.h"
#include "support/temp_dir.h"

namespace tw::test {
namespace {

// One "state" answer flattened to the values these tests compare. `death` stays empty while the
// answer carries no cause, which the replay test relies on.
struct Sample {
    double time = 0;
    std::string round, body, death;
    float x = 0, y = 0, vx = 0, vy = 0;
    int score = 0;
};

// Commands, then `seconds` of states sampled every other frame.
std::string Script(const std::string& commands, double seconds) {
    std::string s = commands;
    // Thirty pairs of two frames make one second at sixty frames a second, so 1.5 gives 45
    // samples. Zero seconds adds none, and the script is then just the commands.
    for (int i = 0; i < static_cast<int>(seconds * 30); ++i) s += "{\"cmd\":\"wait\",\"frames\":2}\n{\"cmd\":\"state\"}\n";
    return s;
}

std::vector<Sample> Samples(const GameRun& run) {
    std::vector<Sample> out;
    for (const auto& a : run.Answers()) {
        // Waits, taps and other commands answer without a player and are passed over. A "state"
        // written into the commands does count, so it comes before the sampled ones.
        if (!a.contains("player")) continue;
        Sample s;
        s.time = a["time"].get<double>();
        s.round = a["state"].get<std::string>();
        s.body = a["player"]["state"].get<std::string>();
        s.x = a["player"]["x"].get<float>();
        s.y = a["player"]["y"].get<float>();
        s.vx = a["player"]["vx"].get<float>();
        s.vy = a["player"]["vy"].get<float>();
        s.score = a["score"].get<int>();
        if (a.contains("death")) s.death = a["death"].get<std::string>();
        out.push_back(s);
    }
    return out;
}

// The pointer refers into the caller's vector, so that vector must be a named variable that
// outlives it. Null means the body was never sampled in that state, which some tests expect.
const Sample* First(const std::vector<Sample>& samples, const std::string& bodyState) {
    for (const Sample& s : samples)
        if (s.body == bodyState) return &s;
    return nullptr;
}

class RunTest : public ::testing::Test {
protected:
    // The result is also kept in `run`, which the next Play overwrites. A test that plays twice
    // must take its samples out before the second call.
    GameRun Play(const std::string& scene, const std::string& commands, double seconds) {
        // The game itself starts in the sanctuary: its play button loads the run.
        const std::string start = scene == "game" ? std::string(kPlayClick) + "\n" : std::string();
        run = RunGame(dir, "--headless --seed 3 --scene " + scene + " --data-dir " + (dir.path() / "save").string(),
                      Script(start + commands, seconds));
        EXPECT_EQ(run.status, 0) << run.err;
        return run;
    }
    // Plays within one test share the save directory, so a second one is a later session on the
    // same save, though its scene is loaded afresh.
    TempDir dir;
    GameRun run;
};

// The body drops onto the start piece after a reset and waits there for the first tap.
constexpr const char* kSettle = "{\"cmd\":\"wait\",\"seconds\":1.5}\n";

TEST_F(RunTest, AFreshStartFallsOntoTheFirstPlatformAndWaitsForTheFirstTap) {
    Play("game", "", 1.5);
    auto samples = Samples(run);
    ASSERT_FALSE(samples.empty()) << run.out;
    // No settling wait is passed here, so the first sample still catches the body in the air.
    EXPECT_EQ(samples.front().body, "Falling");
    const Sample& last = samples.back();
    EXPECT_EQ(last.body, "Grounded");
    EXPECT_EQ(last.round, "SOR");
    EXPECT_NEAR(last.y, 0.45f, 0.05f) << "standing on the start piece, whose top is 0";
    EXPECT_EQ(last.score, 0);
    for (const Sample& s : samples) EXPECT_EQ(s.round, "SOR") << "nothing starts the run but a tap";
}

TEST_F(RunTest, TheFirstTapStartsTheRunAndTheScoreFollowsTheFurthestWholeX) {
    // The settling wait comes first so that the tap meets a body already standing on the start
    // piece.
    Play("game", std::string(kSettle) + "{\"cmd\":\"tap\"}\n", 4.0);
    auto samples = Samples(run);
    ASSERT_FALSE(samples.empty()) << run.out;
    EXPECT_EQ(samples.front().round, "PLAYING");
    int best = 0;
    float furthest = 0;
    for (const Sample& s : samples) {
        // Samples after the run has ended say nothing about scoring while running, so the first
        // other round state stops the check.
        if (s.round != "PLAYING") break;
        furthest = std::max(furthest, s.x);
        EXPECT_GE(s.score, best) << "the score never falls (t=" << s.time << ")";
        best = std::max(best, s.score);
        // The score is read in the frame's update; the state a moment later may be one unit on.
        EXPECT_LE(s.score, static_cast<int>(std::trunc(furthest)) * 10);
        // Ten points a unit, with one unit of lag allowed: at a furthest x of 12.7 the score must
        // lie between 110 and 120.
        EXPECT_GE(s.score, (static_cast<int>(std::trunc(furthest)) - 1) * 10);
    }
    // More than 100 points means more than ten units covered after a single tap, which also keeps
    // the loop above from passing on a run that hardly moved.
    EXPECT_GT(best, 100) << "the animal ran on by itself";
}

// The run moves the body by position; the state still reports how fast it really goes.
TEST_F(RunTest, TheStateReportsTheVelocityTheBodyMovesWith) {
    Play("game", std::string(kSettle) + "{\"cmd\":\"tap\"}\n{\"cmd\":\"wait\",\"seconds\":1}\n", 1.5);
    auto samples = Samples(run);
    // Stretches on the ground: the reported speed is what the position did over the stretch.
    int stretches = 0;
    // Walks over the longest unbroken stretches of running on the ground; [from, to) is one of
    // them. Jumps and falls are left out because the vertical speed is not near zero there.
    for (size_t from = 0; from < samples.size();) {
        size_t to = from;
        while (to < samples.size() && samples[to].round == "PLAYING" && samples[to].body == "Grounded") ++to;
        // Eight samples, less the first, leave at least six intervals of two frames, about 0.2 s.
        // That gives a meaningful average and keeps the division below away from zero.
        if (to - from >= 8) {
            ++stretches;
            // The sample at `from` is dropped, as it may still show the landing. The mean speed
            // between these two ends is what each reported speed is held against.
            const Sample &first = samples[from + 1], &last = samples[to - 1];
            const float moved = (last.x - first.x) / static_cast<float>(last.time - first.time);
            for (size_t i = from + 1; i < to; ++i) {
                SCOPED_TRACE("t=" + std::to_string(samples[i].time));
                EXPECT_NEAR(samples[i].vx, moved, 0.3f);
                EXPECT_GT(samples[i].vx, 3.0f) << "running on the ground";
                EXPECT_NEAR(samples[i].vy, 0.0f, 0.5f);
            }
        }
        // When the sample at `from` is not on the ground, `to` has not moved, and the loop would
        // stay there for ever without the extra step.
        from = std::max(to, from + 1);
    }
    // Without this the test would pass on a run that had no long enough stretch and so checked
    // nothing.
    EXPECT_GT(stretches, 0) << run.out;
}

TEST_F(RunTest, AHeldJumpClearsAGapThatATapDoesNot) {
    // Both halves use the same scene, seed and settling time, so the length of the press is the
    // only difference in input.
    Play("test_run_gap", std::string(kSettle) + "{\"cmd\":\"hold\",\"seconds\":1.0}\n", 2.0);
    auto held = Samples(run);
    ASSERT_FALSE(held.empty()) << run.out;
    EXPECT_EQ(held.back().body, "Grounded");
    EXPECT_GT(held.back().x, 8.0f) << "landed beyond the gap";
    EXPECT_EQ(First(held, "Dead"), nullptr);

    // `held` is a separate vector, so replacing `run` here does not disturb it.
    Play("test_run_gap", std::string(kSettle) + "{\"cmd\":\"tap\"}\n", 2.0);
    auto tapped = Samples(run);
    const Sample* dead = First(tapped, "Dead");
    ASSERT_NE(dead, nullptr) << run.out;
    EXPECT_LT(dead->x, 8.0f);
    EXPECT_LT(dead->y, -3.0f) << "fell into the gap";
}

TEST_F(RunTest, WaterDrownsTheBodyAfterTheDrowningTime) {
    Play("test_run_water", std::string(kSettle) + "{\"cmd\":\"tap\"}\n", 3.0);
    auto samples = Samples(run);
    // Both pointers are to the first sample in their state, so each time can be late by up to one
    // sampling step of about 0.033 s, well inside the tolerance of 0.1 used below.
    const Sample* wet = First(samples, "InWater");
    const Sample* dead = First(samples, "Dead");
    ASSERT_NE(wet, nullptr) << run.out;
    ASSERT_NE(dead, nullptr) << run.out;
    EXPECT_EQ(dead->death, "Water");
    // waterDeathTime is 1 s after the first step in the water; samples are two frames apart.
    EXPECT_NEAR(dead->time - wet->time, 1.0, 0.1);
}

TEST_F(RunTest, EachDeathZoneKillsWithItsCause) {
    struct Case {
        const char* scene;
        const char* cause;
    };
    // Each scene is a complete run of its own. The null check is fatal, so if the first scene does
    // not kill, the second is not tried.
    for (const Case& c : {Case{"test_run_spikes", "Died by hitting a death collider"},
                          Case{"test_run_sand", "Died by Quicksand"}}) {
        Play(c.scene, std::string(kSettle) + "{\"cmd\":\"tap\"}\n", 3.0);
        auto samples = Samples(run);
        const Sample* dead = First(samples, "Dead");
        ASSERT_NE(dead, nullptr) << c.scene << "\n" << run.out;
        EXPECT_EQ(dead->death, c.cause) << c.scene;
    }
}

TEST_F(RunTest, TheDeathPauseEndsTheRoundAndATapShortensIt) {
    // Untouched: the end state comes 2.5 s after the death.
    Play("test_run_spikes", std::string(kSettle) + "{\"cmd\":\"tap\"}\n", 4.0);
    auto samples = Samples(run);
    const Sample* dead = First(samples, "Dead");
    ASSERT_NE(dead, nullptr) << run.out;
    // Only the first sample in the end state counts, because the state lasts and later samples
    // would lengthen the measured pause.
    const Sample* end = nullptr;
    for (const Sample& s : samples)
        if (s.round == "EOR" && !end) end = &s;
    ASSERT_NE(end, nullptr) << run.out;
    EXPECT_NEAR(end->time - dead->time, 2.5, 0.1);

    // A tap during the pause ends it on the next frames.
    Play("test_run_spikes", std::string(kSettle) + "{\"cmd\":\"tap\"}\n{\"cmd\":\"wait\",\"seconds\":1.2}\n"
                                                   "{\"cmd\":\"tap\"}\n", 0.3);
    auto skipped = Samples(run);
    ASSERT_FALSE(skipped.empty()) << run.out;
    // The waits after the first tap come to 1.2 + 0.3 = 1.5 s, shorter than the 2.5 s pause even
    // if the body had died at once. Reaching the end state can therefore only be the second tap's
    // doing.
    EXPECT_EQ(skipped.front().body, "Dead");
    EXPECT_EQ(skipped.back().round, "EOR");
}

TEST_F(RunTest, ATapAtTheEndReplaysCountsTheRoundAndResetsTheCourse) {
    Play("test_run_spikes", std::string(kSettle) +
                                "{\"cmd\":\"tap\"}\n{\"cmd\":\"wait\",\"seconds\":4}\n{\"cmd\":\"state\"}\n"
                                "{\"cmd\":\"tap\"}\n{\"cmd\":\"wait\",\"frames\":2}\n"
                                "{\"cmd\":\"prefs\",\"get\":\"RoundsPlayed\"}\n",
         1.5);
    auto answers = run.Answers();
    // Answers 0 to 2 are the settling wait, the first tap and the four seconds; 3 is the state at
    // the end, 4 and 5 the replaying tap and its two frames, and 6 the stored count. Changing the
    // commands shifts these indexes.
    ASSERT_GE(answers.size(), 7u) << run.out;
    EXPECT_EQ(answers[3]["state"], "EOR") << answers[3].dump();
    EXPECT_EQ(answers[6]["value"], 1) << answers[6].dump();
    auto samples = Samples(run);
    ASSERT_GE(samples.size(), 2u);
    // samples[0] is the state asked for before the replaying tap, so samples[1] is the first one
    // after the reset.
    EXPECT_EQ(samples[1].round, "SOR") << "the replay waits for the next first tap";
    EXPECT_EQ(samples[1].score, 0);
    EXPECT_LT(samples[1].x, 3.0f) << "back at the start";
    // The cause of the previous death must not be carried into the new round.
    EXPECT_TRUE(samples.back().death.empty());
    EXPECT_EQ(samples.back().body, "Grounded");
}

// What the sound backend played between two `audio` asks, by name.
int Count(const nlohmann::json& audio, const std::string& name) {
    int n = 0;
    // The comparison is a bool added as 0 or 1. Names have to match in full, and repeats add up,
    // so a sound played twice is told from one played once.
    for (const auto& p : audio["played"]) n += p.get<std::string>() == name;
    return n;
}

TEST_F(RunTest, ADeathIsHeardOnceWithItsEnvironmentsSoundsAndTheResetIsSilent) {
    const std::string audio = "{\"cmd\":\"audio\"}\n";
    // The four asks divide the script: the first frame, the settling, the run with its death, and
    // the reset after the replaying tap. Since an ask reports only what played after the one
    // before it, asks[2] holds the death alone.
    Play("test_run_spikes",
         "{\"cmd\":\"wait\",\"frames\":1}\n" + audio + kSettle + audio + "{\"cmd\":\"tap\"}\n{\"cmd\":\"wait\",\"seconds\":4}\n" +
             "{\"cmd\":\"state\"}\n" + audio + "{\"cmd\":\"tap\"}\n{\"cmd\":\"wait\",\"seconds\":1}\n" + audio,
         0.0);
    std::vector<nlohmann::json> asks, states;
    for (const auto& a : run.Answers()) {
        if (a.contains("played")) asks.push_back(a);
        if (a.contains("player")) states.push_back(a);
    }
    ASSERT_EQ(asks.size(), 4u) << run.out;
    // With zero seconds Script adds no sampled states, so the only one is that written into the
    // commands after four seconds.
    ASSERT_EQ(states.size(), 1u) << run.out;
    EXPECT_EQ(states[0]["environment"], "SAVANNAH");
    ASSERT_EQ(states[0]["player"]["state"], "Dead") << states[0].dump();
    // The three stretches in which nobody dies; the last also shows that the reset does not play
    // the death again.
    for (int i : {0, 1, 3}) {
        EXPECT_EQ(Count(asks[i], "VO_Death"), 0) << "nothing died: " << asks[i]["played"].dump();
        EXPECT_EQ(Count(asks[i], "Savannah_Death"), 0) << asks[i]["played"].dump();
    }
    const nlohmann::json& death = asks[2];
    EXPECT_EQ(Count(death, "Savannah_Death"), 1) << death["played"].dump();
    EXPECT_EQ(Count(death, "VO_Pain"), 1) << death["played"].dump();
    EXPECT_EQ(Count(death, "VO_Death"), 1) << death["played"].dump();
    // Counts cannot be negative, so a sum of zero means that neither sound was played.
    EXPECT_EQ(Count(death, "Jungle_Death") + Count(death, "Arctic_Death"), 0) << "another environment's sting";
}

TEST_F(RunTest, AWallIsClimbedPressByPress) {
    std::string presses = std::string(kSettle) + "{\"cmd\":\"tap\"}\n{\"cmd\":\"wait\",\"seconds\":0.8}\n";
    // The first tap and 0.8 s bring the animal to the wall; the three presses then follow 0.45 s
    // apart. The climb depends on this rhythm, so a change in running speed or jump height may
    // call for new waits.
    for (int i = 0; i < 3; ++i) presses += "{\"cmd\":\"tap\"}\n{\"cmd\":\"wait\",\"seconds\":0.45}\n";
    Play("test_run_wall", presses, 1.5);
    auto samples = Samples(run);
    ASSERT_FALSE(samples.empty()) << run.out;
    EXPECT_EQ(First(samples, "Dead"), nullptr) << run.out;
    EXPECT_GT(samples.back().x, 6.5f) << "on top of the wall";
    // The body rests at 0.45 on a surface at height 0, as the first test shows, so 2.45 means it
    // stands on a top at height 2.
    EXPECT_NEAR(samples.back().y, 2.45f, 0.1f);
}

}  // namespace
}  // namespace tw::test
