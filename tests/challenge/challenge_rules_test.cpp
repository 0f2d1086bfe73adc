// The level controller's rules that need no level: achievements by series and level, platforms
// reached along a level, and the counter's wording.
#include <gtest/gtest.h>

#include "challenge/challenge_mode_prefab.h"
#include "challenge/ui_challenge_score_updater.h"

namespace tw::test {
namespace {

// The pairs 4/5 and 11/12 sit on either side of each threshold: lava earns nothing up to level 4,
// one achievement from 5 and the second from 12. The Cave and none rows reuse levels that pay for
// lava, so a rule that looked at the level alone would fail here.
TEST(ChallengeAchievements, LavaLevelsPastFourAndPastElevenEarnThem) {
    struct Case {
        challengeTypes type;
        int level, achievements;
    } cases[] = {{challengeTypes::FloorIsLava, 1, 0},  {challengeTypes::FloorIsLava, 4, 0},
                 {challengeTypes::FloorIsLava, 5, 1},  {challengeTypes::FloorIsLava, 11, 1},
                 {challengeTypes::FloorIsLava, 12, 2}, {challengeTypes::Cave, 5, 0},
                 {challengeTypes::Cave, 12, 0},        {challengeTypes::none, 12, 0}};
    for (const Case& c : cases)
        EXPECT_EQ(ChallengeModePrefab::AchievementsFor(c.type, c.level), c.achievements)
            << "level " << c.level << " of series " << static_cast<int>(c.type);
}

TEST(ChallengePlatforms, AStartCountsOnceTheRunnerIsAtOrPastIt) {
    // Traced on these starts: 11.0 is still short of 11.5, so only the first start counts, while
    // exactly 11.5 counts two. 40 is past the last start and stops at the list's size, 4.
    const std::vector<float> starts{0.0f, 11.5f, 19.5f, 27.5f};
    struct Case {
        float x;
        int reached;
    } cases[] = {{-1.0f, 0}, {0.0f, 1}, {11.0f, 1}, {11.5f, 2}, {27.4f, 3}, {40.0f, 4}};
    for (const Case& c : cases) EXPECT_EQ(ChallengeModePrefab::PlatformsReached(starts, c.x), c.reached) << c.x;
    // A level without platforms must give 0 at any x instead of reading a first start.
    EXPECT_EQ(ChallengeModePrefab::PlatformsReached({}, 5.0f), 0);
}

TEST(ChallengeCounter, ReadsCountSlashTotal) {
    EXPECT_EQ(UIChallengeScoreUpdater::Caption("0", 12), "0 / 12");
    EXPECT_EQ(UIChallengeScoreUpdater::Caption("7", 8), "7 / 8");
}

}  // namespace
}  // namespace tw::test
