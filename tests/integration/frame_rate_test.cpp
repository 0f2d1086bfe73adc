// The same touches at the same game times play the same run whatever the frame rate: the real
// binary at --fps 30, 60, 144, an odd 47.9 and jittered frames with a script of timed presses, and
// the bot on the long course. Each must end as far (within a step or two of running) and die the
// same death, or none.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "support/run_game.h"
#include "support/temp_dir.h"

namespace tw::test {
namespace {

struct Ending {
    float x = 0;
    std::string body, death;
    int rounds = 0;  // rounds that ended (deaths the bot replayed)
};

struct Rate {
    const char* name;
    const char* flags;
};

const std::vector<Rate>& Rates() {
    static const std::vector<Rate> rates = {{"60", "--fps 60"},
                                            {"30", "--fps 30"},
                                            {"144", "--fps 144"},
                                            {"47.9", "--fps 47.9"},
                                            {"48 jittered", "--fps 48 --frame-jitter 0.4"}};
    return rates;
}

class FrameRateTest : public ::testing::Test {
protected:
    Ending Play(const std::string& flags, const std::string& script) {
        const std::string data = (dir.path() / ("save" + std::to_string(++runs))).string();
        const GameRun run = RunGame(dir, "--headless --seed 4 " + flags + " --data-dir " + data, script);
        EXPECT_EQ(run.status, 0) << run.err;
        Ending e;
        for (const auto& a : run.Answers()) {
            if (a.contains("player")) {
                e.x = a["player"].value("x", 0.0f);
                e.body = a["player"].value("state", "");
                e.death = a.value("death", "");
            }
            if (a.value("key", "") == "RoundsPlayed" && a["value"].is_number()) e.rounds = a["value"].get<int>();
        }
        return e;
    }
    TempDir dir;
    int runs = 0;
};

// Presses at fixed game times: the start tap, then held jumps. `jumps` are (press time, hold).
std::string Timed(const std::vector<std::pair<double, double>>& jumps, double until) {
    std::string s;
    double now = 0;
    auto waitTo = [&](double t) {
        if (t > now) s += "{\"cmd\":\"wait\",\"seconds\":" + std::to_string(t - now) + "}\n";
        now = std::max(now, t);
    };
    for (const auto& [at, hold] : jumps) {
        waitTo(at);
        s += "{\"cmd\":\"press\"}\n";
        waitTo(at + hold);
        s += "{\"cmd\":\"release\"}\n";
    }
    waitTo(until);
    return s + "{\"cmd\":\"state\"}\n";
}

TEST_F(FrameRateTest, TimedPressesPlayTheSameRunAtEveryRate) {
    struct Case {
        const char* scene;
        std::vector<std::pair<double, double>> jumps;
        bool dies;
    };
    // The first press starts the run and jumps: held, over the gap; a tap, into the spikes.
    const std::vector<Case> cases = {{"test_run_gap", {{1.5, 1.0}}, false},
                                     {"test_run_spikes", {{1.5, 0.05}}, true}};
    for (const Case& c : cases) {
        const std::string script = Timed(c.jumps, 4.5);
        const Ending at60 = Play("--scene " + std::string(c.scene), script);
        EXPECT_EQ(!at60.death.empty(), c.dies) << c.scene << " at 60: " << at60.body << " " << at60.death;
        for (const Rate& r : Rates()) {
            const Ending e = Play("--scene " + std::string(c.scene) + " " + r.flags, script);
            EXPECT_EQ(e.death, at60.death) << c.scene << " at " << r.name;
            EXPECT_EQ(e.body, at60.body) << c.scene << " at " << r.name;
            EXPECT_NEAR(e.x, at60.x, 0.3f) << c.scene << " at " << r.name;
        }
    }
}

// The bot at rates whose frames are no longer than a fixed step. (Where a frame can hold two
// steps, at 30 or 48 frames a second or on frames that vary, the bot can press only between
// frames and its runs still part from these.)
TEST_F(FrameRateTest, TheBotPlaysTheLongCourseTheSameAtFastRates) {
    const std::string script =
        "{\"cmd\":\"wait\",\"seconds\":90}\n{\"cmd\":\"state\"}\n{\"cmd\":\"prefs\",\"get\":\"RoundsPlayed\"}\n";
    const Ending at60 = Play("--autoplay", script);
    EXPECT_EQ(at60.rounds, 0) << "died of " << at60.death;
    EXPECT_GT(at60.x, 500.0f) << "ran the course for a minute and a half";
    for (const Rate& r : {Rate{"144", "--fps 144"}, Rate{"100", "--fps 100"}, Rate{"75", "--fps 75"}}) {
        const Ending e = Play(std::string("--autoplay ") + r.flags, script);
        EXPECT_EQ(e.rounds, at60.rounds) << r.name << ": " << e.death;
        EXPECT_EQ(e.death, at60.death) << r.name;
        // Running at 6.5 units a second, a few steps' difference over the whole run.
        EXPECT_NEAR(e.x, at60.x, 1.0f) << r.name;
    }
}

TEST_F(FrameRateTest, TheFlagsRefuseRatesOutOfRange) {
    for (const char* bad : {"--fps 0", "--fps 5", "--fps 2000", "--fps nan", "--fps inf", "--fps x",
                            "--frame-jitter 1", "--frame-jitter -0.1", "--frame-jitter nan"}) {
        const GameRun run = RunGame(dir, std::string("--headless --frames 1 ") + bad);
        EXPECT_EQ(run.status, 2) << bad;
        EXPECT_NE(run.err.find(std::string(bad).substr(0, std::string(bad).find(' '))), std::string::npos)
            << bad << ": " << run.err;
    }
}

}  // namespace
}  // namespace tw::test
