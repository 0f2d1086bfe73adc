/*
 * Checks how CSV text becomes level rows and how those rows answer lookups by level and by
 * experience. Each test fills the static list allLevels through ReadTable or ReadFile and then
 * queries it, so the fixture empties that list after each test. Small literal tables pin down the
 * edge cases, and one test holds the shipped file to a gapless, growing progression.
 */
#include <gtest/gtest.h>

#include "platform/base/log.h"
#include "progression/player_level_controller.h"

namespace tw::test {
namespace {

class PlayerLevelTest : public ::testing::Test {
protected:
    void TearDown() override { PlayerLevelController::allLevels.clear(); }
    static std::vector<int> Levels() {
        std::vector<int> out;
        for (const auto& [l, d] : PlayerLevelController::allLevels) out.push_back(l);
        return out;
    }
};

TEST_F(PlayerLevelTest, ReadsRowsSkippingTheHeaderBlankLinesAndBadRows) {
    uint64_t seq = LogSystem::LastSeq();
    // Mixed line endings, blanks around a number and a fifth column must not cost a row.
    // 4294967299 is 2^32 + 3 and would wrap to 3 in 32 bits; 1e39 is beyond the largest float,
    // about 3.4e38.
    PlayerLevelController::ReadTable(
        "Level,Exp,Rope,Pull\r\n0,0,6,12\r\n\r\n1, 100 ,6.5,12.5,extra\n2,abc,1,1\n2,300,7,13\n1,150,8,14\n3,400\n"
        "4,4294967299,1,1\n5,1,1e39,1\n6,1,1,inf\n",
        "levels.csv");
    EXPECT_EQ(Levels(), (std::vector<int>{0, 1, 2}));
    LevelData one = PlayerLevelController::GetLevelData(1);
    EXPECT_EQ(one.expRequiredForLevel, 150);  // the repeated row wins, in its first place
    EXPECT_FLOAT_EQ(one.ropeLen, 8.0f);
    EXPECT_FLOAT_EQ(one.maxPullSpeed, 14.0f);
    auto errors = LogSystem::Since(seq, LogLevel::Error);
    // Numbers out of range are bad rows too, not wrapped or infinite.
    ASSERT_EQ(errors.size(), 5u);
    const char* lines[] = {"levels.csv: line 5: ", "levels.csv: line 8: ", "levels.csv: line 9: ",
                           "levels.csv: line 10: ", "levels.csv: line 11: "};
    for (size_t i = 0; i < 5; ++i) EXPECT_EQ(errors[i].text.rfind(lines[i], 0), 0u) << errors[i].text;
}

TEST_F(PlayerLevelTest, LevelFromExpIsTheLastRowReachedInFileOrder) {
    PlayerLevelController::ReadTable("h\n1,50,0,0\n2,100,0,0\n3,250,0,0\n");
    // Reaching the threshold exactly is enough: 99 gives level 1, 100 gives level 2. Below the
    // first row's 50 the answer is 0, although this table has no level 0.
    struct Case {
        int exp, level;
    } cases[] = {{-1, 0}, {0, 0}, {49, 0}, {50, 1}, {99, 1}, {100, 2}, {249, 2}, {250, 3}, {1000000, 3}};
    for (const auto& c : cases) EXPECT_EQ(PlayerLevelController::GetCurrentLevelFromExp(c.exp), c.level) << c.exp;
}

TEST_F(PlayerLevelTest, LookupsCountDownToTheNearestLevelBelow) {
    PlayerLevelController::ReadTable("h\n0,0,1,1\n2,100,2,2\n5,900,5,5\n");
    struct Case {
        int level, exp;
    } cases[] = {{0, 0}, {1, 0}, {2, 100}, {4, 100}, {5, 900}, {80, 900}, {-3, 0}};
    for (const auto& c : cases) EXPECT_EQ(PlayerLevelController::GetExpRequiredForLevel(c.level), c.exp) << c.level;
    EXPECT_FLOAT_EQ(PlayerLevelController::GetLevelData(4).ropeLen, 2.0f);
    // A second read replaces the rows. If the old row 2 were still there, ropeLen would be 2 here;
    // with 3 as the lowest level, nothing lies at or below 2.
    PlayerLevelController::ReadTable("h\n3,10,1,1\n");
    EXPECT_FLOAT_EQ(PlayerLevelController::GetLevelData(2).ropeLen, 0.0f);
    EXPECT_EQ(PlayerLevelController::GetExpRequiredForLevel(2), 0);
}

TEST_F(PlayerLevelTest, TheShippedTableStartsAtZeroAndGrows) {
    ASSERT_TRUE(PlayerLevelController::ReadFile(std::string(TW_TEST_DATA_DIR) + "/levels.csv"));
    const auto& rows = PlayerLevelController::allLevels;
    ASSERT_GE(rows.size(), 50u);
    EXPECT_EQ(rows[0].first, 0);
    EXPECT_EQ(rows[0].second.expRequiredForLevel, 0);
    for (size_t i = 1; i < rows.size(); ++i) {
        EXPECT_EQ(rows[i].first, rows[i - 1].first + 1);
        EXPECT_GT(rows[i].second.expRequiredForLevel, rows[i - 1].second.expRequiredForLevel);
        EXPECT_GT(rows[i].second.ropeLen, 0.0f);
    }
}

TEST_F(PlayerLevelTest, AMissingFileLeavesAnEmptyTableThatAnswersZero) {
    // Filled first, so the empty table below proves that the failed read dropped the old rows.
    PlayerLevelController::ReadTable("h\n0,0,1,1\n1,5,1,1\n");
    EXPECT_FALSE(PlayerLevelController::ReadFile("/nonexistent/levels.csv"));
    EXPECT_TRUE(PlayerLevelController::allLevels.empty());
    EXPECT_EQ(PlayerLevelController::GetCurrentLevelFromExp(100), 0);
    EXPECT_EQ(PlayerLevelController::GetExpRequiredForLevel(3), 0);
}

}  // namespace
}  // namespace tw::test
