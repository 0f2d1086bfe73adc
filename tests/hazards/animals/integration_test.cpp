// Through the real game: in the animals' test scene one lane at a time is switched on, the player
// body lands or runs into that animal, and the round reports the cause of death.
#include <gtest/gtest.h>

#include <set>
#include <string>

#include "support/run_game.h"

namespace tw::test {
namespace {

struct LaneCase {
    const char* name;
    const char* lane;
    bool tap;                     // start the run (the animal does not come to a body waiting to start)
    std::set<std::string> causes;  // what the round may report
};

std::string Script(const LaneCase& c) {
    std::string s = R"({"cmd":"invoke","object":"Lanes","method":"Play","args":[")" + std::string(c.lane) + "\"]}\n";
    s += "{\"cmd\":\"wait\",\"frames\":40}\n{\"cmd\":\"state\"}\n";
    if (c.tap) s += "{\"cmd\":\"tap\"}\n";
    for (int i = 0; i < 6; ++i) s += "{\"cmd\":\"wait\",\"frames\":50}\n{\"cmd\":\"state\"}\n";
    s += "{\"cmd\":\"log\"}\n";
    return s;
}

class AnimalLaneTest : public ::testing::TestWithParam<LaneCase> {
protected:
    TempDir dir;
};

TEST_P(AnimalLaneTest, TheAnimalKillsThePlayerAndTheRoundSaysHow) {
    const LaneCase& c = GetParam();
    GameRun r = RunGame(dir, "--headless --seed 5 --scene test_hazards_animals --data-dir " + (dir.path() / "save").string(),
                        Script(c));
    ASSERT_EQ(r.status, 0) << r.err;
    auto answers = r.Answers();
    ASSERT_FALSE(answers.empty());
    for (const auto& a : answers) ASSERT_EQ(a["ok"], true) << a.dump();
    ASSERT_TRUE(answers.back().contains("lines"));
    for (const auto& line : answers.back()["lines"]) ADD_FAILURE() << c.lane << ": " << line.dump();

    std::string death;
    std::string playerState, roundState;
    for (const auto& a : answers) {
        if (!a.contains("player")) continue;
        playerState = a["player"]["state"];
        roundState = a["state"];
        if (a.contains("death") && death.empty()) death = a["death"];
    }
    if (c.causes.empty()) {
        EXPECT_EQ(death, "") << "nothing in this lane kills";
        EXPECT_NE(playerState, "Dead");
        return;
    }
    EXPECT_EQ(c.causes.count(death), 1u) << c.lane << " killed with '" << death << "'";
    EXPECT_EQ(playerState, "Dead");
    EXPECT_EQ(roundState, "EOR") << "the death pause ran out";
}

const std::set<std::string> kDeathCollider = {"Died by hitting a death collider",
                                              "Died by jumping into a death collider"};

INSTANTIATE_TEST_SUITE_P(
    Lanes, AnimalLaneTest,
    ::testing::Values(
        // The same runs with no animal: the body waits, or runs the course, and lives.
        LaneCase{"NoAnimalWaiting", "None", false, {}}, LaneCase{"NoAnimalRunning", "None", true, {}},
        LaneCase{"Snake", "Snake", false, {"Killed By Snake"}},
        LaneCase{"HangingSnake", "HangingSnake", false, {"Killed By Snake"}},
        LaneCase{"SnappingCroc", "SnappingCroc", false, {"Killed By Croc"}},
        LaneCase{"Spider", "Spider", false, {"Grabbed by spider"}},
        LaneCase{"SwimmingFish", "SwimmingFish", false, {"Eaten by swimming fish"}},
        LaneCase{"JumpingFish", "JumpingFish", false, kDeathCollider},
        LaneCase{"JumpingCroc", "JumpingCroc", false, kDeathCollider},
        LaneCase{"Fireball", "Fireball", false, kDeathCollider}, LaneCase{"Dragon", "Dragon", true, kDeathCollider}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace tw::test
