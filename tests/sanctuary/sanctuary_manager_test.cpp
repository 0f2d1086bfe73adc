// The sanctuary's answers: the capture draw, the food gates, pile sizes, fullness, income over
// time and away, the swipe threshold and the offline clock.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <set>

#include "platform/base/log.h"
#include "core/roster_progression_hooks.h"
#include "platform/base/random.h"
#include "sanctuary_fixture.h"
#include "util/stored_keys.h"

namespace tw::test {
namespace {

using Rarity = RarityLevel;
constexpr Environments S = Environments::SAVANNAH, J = Environments::JUNGLE, A = Environments::ARCTIC;

// ---- the capture draw -----------------------------------------------------------------------

struct Entry {
    const char* name;
    Environments env;
    Rarity rarity;
    bool owned;
};
struct DrawCase {
    const char* name;
    // One weight per rarity, in the order common, rare, legendary. A lone 1 fixes the rarity the
    // search starts from, whatever the seed.
    std::vector<float> weights;
    std::vector<Entry> catalogue;
    std::set<std::string> allowed;  // every draw gives one of these; empty: always -1
    int savannahLevel = 0;          // capacity 2 + 2 per level
};

class CaptureDrawTest : public SanctuaryFixture, public ::testing::WithParamInterface<DrawCase> {};

TEST_P(CaptureDrawTest, EveryDrawGivesALockedAnimalWithRoom) {
    const DrawCase& c = GetParam();
    for (const Entry& e : c.catalogue) Add(e.name, e.env, e.rarity, e.owned);
    Build();
    manager->rarityProbabilities = c.weights;
    // Stored after Build, so the draw has to go by the level at the time it is asked. At level 1
    // the savannah holds 2 + 2 = 4, which leaves room for C3 beside the two owned.
    StoredKeys::WriteInt(StoredKeys::CurrentLevel(S), c.savannahLevel);
    for (int seed = 1; seed <= 40; ++seed) {
        Random::InitState(static_cast<uint64_t>(seed));
        const int index = manager->GetCaptureCharacterIndex();
        if (c.allowed.empty()) {
            EXPECT_EQ(index, -1) << "seed " << seed;
            continue;
        }
        // Asserted, not merely expected: -1 cast to size_t would index far past the end of the
        // catalogue.
        ASSERT_GE(index, 0) << "seed " << seed;
        EXPECT_TRUE(c.allowed.count(catalogue[static_cast<size_t>(index)].name)) << catalogue[static_cast<size_t>(index)].name;
    }
}

// The search order shows in what each set leaves out. With legendary drawn and owned, both the
// common and the rare are locked, yet just the rare is allowed, so the search steps down one
// rarity at a time. Case names become test names, so they must be unique.
INSTANTIATE_TEST_SUITE_P(
    Table, CaptureDrawTest,
    ::testing::Values(
        // Commons drawn, every common owned: it searches upwards, the rare before the legendary.
        DrawCase{"commons_owned_gives_rare_first", {1, 0, 0},
                 {{"C", S, Rarity::COMMON, true}, {"R", J, Rarity::RARE, false}, {"L", A, Rarity::LEGENDARY, false}},
                 {"R"}},
        DrawCase{"then_legendary", {1, 0, 0},
                 {{"C", S, Rarity::COMMON, true}, {"R", J, Rarity::RARE, true}, {"L", A, Rarity::LEGENDARY, false}},
                 {"L"}},
        // Legendary drawn and none left: it searches down.
        DrawCase{"legendary_drawn_searches_down", {0, 0, 1},
                 {{"C", S, Rarity::COMMON, false}, {"R", J, Rarity::RARE, false}, {"L", A, Rarity::LEGENDARY, true}},
                 {"R"}},
        // The only locked common lives in a full habitat (capacity 2, two owned): never given.
        DrawCase{"full_home_never_gives", {1, 0, 0},
                 {{"C1", S, Rarity::COMMON, true}, {"C2", S, Rarity::COMMON, true}, {"C3", S, Rarity::COMMON, false},
                  {"R", J, Rarity::RARE, false}},
                 {"R"}},
        // A level up makes room again.
        DrawCase{"room_after_upgrade", {1, 0, 0},
                 {{"C1", S, Rarity::COMMON, true}, {"C2", S, Rarity::COMMON, true}, {"C3", S, Rarity::COMMON, false}},
                 {"C3"}, 1},
        DrawCase{"every_animal_owned", {1, 1, 1},
                 {{"C", S, Rarity::COMMON, true}, {"R", J, Rarity::RARE, true}}, {}},
        DrawCase{"every_habitat_full", {1, 1, 1},
                 {{"C1", S, Rarity::COMMON, true}, {"C2", S, Rarity::COMMON, true}, {"C3", S, Rarity::COMMON, false},
                  {"J1", J, Rarity::COMMON, true}, {"J2", J, Rarity::COMMON, true}, {"J3", J, Rarity::RARE, false},
                  {"A1", A, Rarity::COMMON, true}, {"A2", A, Rarity::COMMON, true}, {"A3", A, Rarity::COMMON, false}},
                 {}},
        // Challenge rewards are never drawn.
        DrawCase{"never_the_unlockable_kind", {1, 1, 1},
                 {{"N", S, Rarity::NON_UNLOCKABLE, false}, {"C", J, Rarity::COMMON, false}}, {"C"}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(SanctuaryFixture, ANoCandidateDrawSaysSo) {
    Add("C", S, Rarity::COMMON, true);
    Build();
    // Taken after Build, so that a line logged during construction can't count as the answer to
    // this draw.
    const uint64_t before = LogSystem::LastSeq();
    EXPECT_EQ(manager->GetCaptureCharacterIndex(), -1);
    bool said = false;
    for (const auto& line : LogSystem::Since(before)) said = said || line.text == "Could not find character to award for rescue!";
    EXPECT_TRUE(said);
}

// ---- food gates ---------------------------------------------------------------------------------

struct GateCase {
    int score;
    int gateScore;  // -1: no gate
};
class FoodGateTest : public SanctuaryFixture, public ::testing::WithParamInterface<GateCase> {};

// Gates stand from the highest score down, and the answer is the first one that the score has
// reached. 2999 misses 3000 and stops at 1500; 500 counts as reached; 499 passes by them all and
// gives null.
TEST_P(FoodGateTest, TheFirstGateReachedDecides) {
    Build();
    manager->rarityGatesRegular = {{3000, 0.5f}, {1500, 0.3f}, {500, 0.2f}};
    const RarityGateSpec* gate = manager->FoodGateAt(GetParam().score);
    if (GetParam().gateScore < 0) {
        EXPECT_EQ(gate, nullptr);
        return;
    }
    ASSERT_NE(gate, nullptr);
    EXPECT_EQ(gate->score, GetParam().gateScore);
}

INSTANTIATE_TEST_SUITE_P(Table, FoodGateTest,
                         ::testing::Values(GateCase{0, -1}, GateCase{499, -1}, GateCase{500, 500}, GateCase{1499, 500},
                                           GateCase{1500, 1500}, GateCase{2999, 1500}, GateCase{3000, 3000},
                                           GateCase{100000, 3000}));

// Chances of 0 and 1 take the luck out of the draw, so twenty calls must agree. The gate stands at
// score 0, which puts it within reach without playing a round. `p > 0.5f` just turns the two
// chances into false and true.
TEST_F(SanctuaryFixture, FoodComesAsOftenAsTheGateSays) {
    Build();
    for (float p : {0.0f, 1.0f}) {
        manager->rarityGatesRegular = {{0, p}};
        for (int i = 0; i < 20; ++i) EXPECT_EQ(manager->ShouldSpawnFood(), p > 0.5f);
    }
    manager->rarityGatesRegular.clear();
    EXPECT_FALSE(manager->ShouldSpawnFood()) << "no gate: a coin";
    EXPECT_FALSE(manager->ShouldSpawnCage());
}

// ---- coin piles ---------------------------------------------------------------------------------

struct PileCase {
    int coins;
    int pile;
};
class PileTest : public SanctuaryFixture, public ::testing::WithParamInterface<PileCase> {};

// The pile is checked twice: as the index for a number of coins at level 0, and as the art that
// SetCurrentCoins leaves active. Exactly one of the three may be on.
TEST_P(PileTest, ThePileShowsHowFullTheHabitatIs) {
    Build();  // level 0 holds 100 coins
    EXPECT_EQ(manager->GetHabitatCoinPileSizeIndex(GetParam().coins, 0), GetParam().pile);
    At(0).SetCurrentCoins(GetParam().coins);
    for (int i = 0; i < 3; ++i) EXPECT_EQ(At(0).coinPiles[static_cast<size_t>(i)]->activeSelf(), i == GetParam().pile) << i;
}

// With a capacity of 100, 33 coins already show the middle pile and 66 the large one, a little
// under exact thirds. 32 and 65 pin the last value of each smaller pile.
INSTANTIATE_TEST_SUITE_P(Table, PileTest,
                         ::testing::Values(PileCase{0, 0}, PileCase{32, 0}, PileCase{33, 1}, PileCase{65, 1},
                                           PileCase{66, 2}, PileCase{100, 2}));

// ---- fullness -----------------------------------------------------------------------------------

struct FullCase {
    int initial, update, level, owned;
    bool full;
};
class FullTest : public SanctuaryFixture, public ::testing::WithParamInterface<FullCase> {};

// The first `owned` of six savannah animals are unlocked. The jungle animal is owned too, and must
// not count towards the savannah's number.
TEST_P(FullTest, FullWhenTheOwnedReachTheCapacity) {
    const FullCase& c = GetParam();
    for (int i = 0; i < 6; ++i) Add("S" + std::to_string(i), S, Rarity::COMMON, i < c.owned);
    Add("J", J, Rarity::COMMON, true);
    Build();
    manager->numCharsPerHabitatInitial = c.initial;
    manager->numCharsPerHabitatUpdate = c.update;
    At(0).SetCurrentLevel(c.level);
    EXPECT_EQ(At(0).IsFull(), c.full);
    EXPECT_EQ(At(0).NumAnimals(), c.owned);
}

// Capacity is initial + update x level: three animals overfill level 0 (2) but leave one place at
// level 1 (4). A capacity of 0 reads as not full, with five animals and also with none, where 0
// owned would otherwise equal the capacity.
INSTANTIATE_TEST_SUITE_P(Table, FullTest,
                         ::testing::Values(FullCase{2, 2, 0, 1, false}, FullCase{2, 2, 0, 2, true},
                                           FullCase{2, 2, 0, 3, true}, FullCase{2, 2, 1, 3, false},
                                           FullCase{2, 2, 1, 4, true}, FullCase{0, 0, 0, 0, false},
                                           FullCase{0, 0, 3, 5, false}));

TEST_F(SanctuaryFixture, TheSanctuaryIsFullWhenEveryHabitatIs) {
    for (Environments e : {S, J, A})
        for (int i = 0; i < 2; ++i) Add(std::string(StoredKeys::MemberName(e)) + std::to_string(i), e, Rarity::COMMON, true);
    Build();
    EXPECT_TRUE(manager->IsFull());
    // The jungle's capacity rises from 2 to 4 with two animals in it; one habitat with room is
    // enough to make the whole answer false.
    At(1).SetCurrentLevel(1);
    EXPECT_FALSE(manager->IsFull());
}

// ---- income -------------------------------------------------------------------------------------

TEST_F(SanctuaryFixture, TheRateIsTheIncomeOfEachOwnedAnimalByAge) {
    // Ages 0 and 2 earn 30 + 120 = 150 an hour in the savannah. The locked one would add 60 if it
    // were counted, and the jungle's animal at age 1 earns its 60 for the jungle alone.
    Add("Cub", S, Rarity::COMMON, true, 0);
    Add("Adult", S, Rarity::COMMON, true, 2);
    Add("Locked", S, Rarity::COMMON, false, 1);
    Add("Elsewhere", J, Rarity::COMMON, true, 1);
    Build();
    manager->RefreshIncomeAllRates();
    EXPECT_FLOAT_EQ(At(0).CurrentIncomeRate, 150.0f);
    EXPECT_FLOAT_EQ(At(1).CurrentIncomeRate, 60.0f);
    EXPECT_FLOAT_EQ(At(2).CurrentIncomeRate, 0.0f);
}

struct AwayCase {
    const char* name;
    float rate;
    double hours;
    const char* saved;  // stored fraction text, nullptr: absent
    int coinsBefore;
    int coinsAfter;
    double carried;
    bool warned;
};
class AwayTest : public SanctuaryFixture, public ::testing::WithParamInterface<AwayCase> {};

// ProcessInactiveIncome adds the income for the hours, and MoveWholeCoins turns the whole part
// into coins. What stays in coinAccumulation is the fraction: 30 x 2.5 = 75 with 0.4 saved gives
// 75 coins and 0.4 carried.
TEST_P(AwayTest, IncomeWhileAwayIsPaidUpToTheCap) {
    const AwayCase& c = GetParam();
    Build();  // capacity 100 at level 0
    if (c.saved) StoredKeys::WriteString(StoredKeys::SavedCoinAccumulation(S), c.saved);
    At(0).SetCurrentCoins(c.coinsBefore);
    At(0).CurrentIncomeRate = c.rate;
    const uint64_t before = LogSystem::LastSeq();
    At(0).ProcessInactiveIncome(c.hours);
    At(0).MoveWholeCoins();
    EXPECT_EQ(At(0).CurrentCoins(), c.coinsAfter);
    EXPECT_NEAR(At(0).coinAccumulation, c.carried, 1e-6);
    int warnings = 0;
    for (const auto& line : LogSystem::Since(before))
        if (line.text.find("SavedCoinAccumulationSAVANNAH") != std::string::npos) ++warnings;
    EXPECT_EQ(warnings, c.warned ? 1 : 0);
    // Reading it again does not warn again, and the other keys are untouched.
    At(0).ProcessInactiveIncome(0);
    EXPECT_EQ(StoredKeys::ReadInt(StoredKeys::CurrentLevel(S)), 0);
}

// At the cap, 30 x 10 = 300 is cut to 100, and 90 waiting coins leave room for just 10 of the 30
// earned; the saved fraction survives the cut. Hours below zero or not a number pay nothing. Saved
// text that isn't a finite number of zero or more counts as 0 and warns once, while an absent one
// counts as 0 in silence.
INSTANTIATE_TEST_SUITE_P(
    Table, AwayTest,
    ::testing::Values(AwayCase{"rate_times_hours_with_the_fraction", 30, 2.5, "0.4", 0, 75, 0.4, false},
                      AwayCase{"cut_at_the_cap_fraction_kept", 30, 10, "0.4", 0, 100, 0.4, false},
                      AwayCase{"cap_with_coins_waiting", 30, 1, "0", 90, 100, 0.0, false},
                      AwayCase{"a_century_cut_at_the_cap", 1000, 876600, "0.25", 0, 100, 0.25, false},
                      AwayCase{"clock_set_back_loses_nothing", 30, -5, "0.7", 42, 42, 0.7, false},
                      AwayCase{"nan_hours_pays_nothing", 30, std::nan(""), "0.5", 10, 10, 0.5, false},
                      AwayCase{"absent_fraction", 30, 1, nullptr, 0, 30, 0.0, false},
                      AwayCase{"unreadable_fraction_warns", 30, 1, "lots", 0, 30, 0.0, true},
                      AwayCase{"negative_fraction_warns", 30, 1, "-3", 0, 30, 0.0, true},
                      AwayCase{"infinite_fraction_warns", 30, 1, "inf", 0, 30, 0.0, true}),
    [](const auto& info) { return std::string(info.param.name); });

// 150 steps of 0.01 s at 3600 an hour make 1.5 coins: one whole coin moves over and 0.5 stays. The
// margin allows for rounding over the 150 additions.
TEST_F(SanctuaryFixture, EachFrameAddsTheRateAndKeepsTheFraction) {
    Build();
    At(0).CurrentIncomeRate = 3600.0f;  // one coin a second
    for (int i = 0; i < 150; ++i) At(0).Accumulate(0.01f);
    EXPECT_EQ(At(0).CurrentCoins(), 1);
    EXPECT_NEAR(At(0).coinAccumulation, 0.5, 1e-4);
    At(0).StoreAccumulation();
    EXPECT_NEAR(At(0).SavedCoinAccumulation(), 0.5, 1e-4);
}

struct UntilCase {
    float rate;
    double accumulation;
    double hours;
};
class UntilMaxedTest : public SanctuaryFixture, public ::testing::WithParamInterface<UntilCase> {};

// The time left is (100 - accumulation) / rate, so 50 already gathered at 25 an hour leaves 2
// hours. A rate of 0 gives infinity: such a habitat never fills.
TEST_P(UntilMaxedTest, HoursUntilTheCapacityIsReached) {
    Build();
    At(0).CurrentIncomeRate = GetParam().rate;
    At(0).coinAccumulation = GetParam().accumulation;
    EXPECT_DOUBLE_EQ(At(0).HoursUntilMaxed(), GetParam().hours);
}

INSTANTIATE_TEST_SUITE_P(Table, UntilMaxedTest,
                         ::testing::Values(UntilCase{0, 0, std::numeric_limits<double>::infinity()},
                                           UntilCase{25, 0, 4.0}, UntilCase{25, 50, 2.0}, UntilCase{50, 0, 2.0}));

// The savannah needs 100 / 25 = 4 hours and the jungle 100 / 50 = 2. The arctic earns nothing, so
// its wait is infinite and can't win the minimum.
TEST_F(SanctuaryFixture, TheSoonestFullHabitatSetsTheReminder) {
    Build();
    At(0).CurrentIncomeRate = 25;
    At(1).CurrentIncomeRate = 50;
    EXPECT_DOUBLE_EQ(manager->SmallestHoursUntilMaxed(), 2.0);
}

// ---- upgrades -----------------------------------------------------------------------------------

TEST_F(SanctuaryFixture, ForcedUpgradesClimbToTheLastLevelAndStop) {
    Build();
    // Level n shows art n and hides the rest. Five pieces of art make 4 the last level, so the
    // fifth forced call has to be refused and leave the level alone.
    for (int level = 1; level <= 4; ++level) {
        EXPECT_TRUE(manager->TryUpgrade(true));
        EXPECT_EQ(At(0).CurrentLevel(), level);
        for (int i = 0; i < 5; ++i) EXPECT_EQ(At(0).upgradeArt[static_cast<size_t>(i)]->activeSelf(), i == level);
    }
    EXPECT_TRUE(manager->IsHabitatMaxed());
    EXPECT_FALSE(manager->TryUpgrade(true)) << "no level past the art";
    EXPECT_EQ(At(0).CurrentLevel(), 4);
    EXPECT_EQ(At(1).CurrentLevel(), 0) << "only the habitat in view";
}

// ---- the saved record ---------------------------------------------------------------------------

TEST_F(SanctuaryFixture, TheRecordIsNamedAndKeptAsJson) {
    Build();
    manager->ApplyName("Lion Rock");
    // Compared as exact text, so the field names, their order and the lack of spaces are part of
    // the saved format.
    EXPECT_EQ(StoredKeys::ReadString(StoredKeys::HabitatData(0)),
              R"({"name":"Lion Rock","isUnlocked":false,"housedCharacters":[]})");
    At(0).Load(0);
    EXPECT_EQ(At(0).HabitatName(), "Lion Rock");
}

struct RecordCase {
    const char* text;
    bool readable;
};
class RecordTest : public SanctuaryFixture, public ::testing::WithParamInterface<RecordCase> {};

// The text and the level are stored before Build, because the record is read while the sanctuary
// is built; that is also why the log position is taken just before. An unreadable text is neither
// overwritten nor allowed to spoil other keys, here the level of 2.
TEST_P(RecordTest, AnUnreadableRecordReadsAsAbsentWithOneWarning) {
    StoredKeys::WriteString(StoredKeys::HabitatData(0), GetParam().text);
    StoredKeys::WriteInt(StoredKeys::CurrentLevel(S), 2);
    const uint64_t before = LogSystem::LastSeq();
    Build();
    int warnings = 0;
    for (const auto& line : LogSystem::Since(before))
        if (line.text.find("HabitatData_0") != std::string::npos) ++warnings;
    EXPECT_EQ(warnings, GetParam().readable ? 0 : 1);
    EXPECT_EQ(At(0).data.has_value(), GetParam().readable);
    EXPECT_EQ(At(0).CurrentLevel(), 2) << "nothing else is reset";
    EXPECT_EQ(StoredKeys::ReadString(StoredKeys::HabitatData(0)), GetParam().text) << "the text stays as it was";
}

// Fields may be left out, as in the record with just a name, but one that is present must have the
// right type: 7 is no name, 1.5 no housed character and "yes" no flag. Cut-off text and a list in
// place of an object are refused as well.
INSTANTIATE_TEST_SUITE_P(Table, RecordTest,
                         ::testing::Values(RecordCase{R"({"name":"A","isUnlocked":true,"housedCharacters":[1,2]})", true},
                                           RecordCase{R"({"name":"A"})", true}, RecordCase{"{\"name\":", false},
                                           RecordCase{"[1,2]", false}, RecordCase{R"({"name":7})", false},
                                           RecordCase{R"({"housedCharacters":[1.5]})", false},
                                           RecordCase{R"({"isUnlocked":"yes"})", false}));

// ---- touches --------------------------------------------------------------------------------------

struct SwipeCase {
    Vector2 drag;
    bool swipe;
};
class SwipeTest : public ::testing::TestWithParam<SwipeCase> {};

TEST_P(SwipeTest, AMostlyHorizontalDragPastTheThresholdSwipes) {
    EXPECT_EQ(SanctuaryManager::IsSwipe(GetParam().drag, 500.0f, 0.12f), GetParam().swipe);
}

INSTANTIATE_TEST_SUITE_P(Table, SwipeTest,
                         ::testing::Values(SwipeCase{{60, 0}, true}, SwipeCase{{59, 0}, false},
                                           SwipeCase{{-60, 10}, true}, SwipeCase{{-59.9f, 0}, false},
                                           SwipeCase{{80, 81}, false}, SwipeCase{{0, 0}, false},
                                           SwipeCase{{0, 300}, false}));

// ---- the offline clock --------------------------------------------------------------------------

TEST_F(SanctuaryFixture, TheLastExitOnlyMovesForward) {
    Build();
    const int64_t now = Clock::ToBinaryDate(Clock::Now());
    // Three exits on one shifting clock: now, five hours earlier, then seven hours on from there,
    // which is two hours past the first. Just the step back is ignored; the later time is stored.
    manager->SetLastAppExit(now);
    Clock::Advance(std::chrono::hours(-5));
    manager->SetLastAppExit(Clock::ToBinaryDate(Clock::Now()));
    EXPECT_EQ(manager->LastAppExit(), now) << "a clock set back does not pay the same hours twice";
    Clock::Advance(std::chrono::hours(7));
    const int64_t later = Clock::ToBinaryDate(Clock::Now());
    manager->SetLastAppExit(later);
    EXPECT_EQ(manager->LastAppExit(), later);
    StoredKeys::WriteString(StoredKeys::LastAppExit, "soon");
    EXPECT_EQ(manager->LastAppExit(), 0) << "unreadable reads as absent";
}

}  // namespace
}  // namespace tw::test

namespace tw::test {
namespace {

// The catalogue asks the round's hooks, which ask the sanctuary: its food table and habitat room.
TEST_F(SanctuaryFixture, TheCatalogueGrowsAndHousesByTheSanctuarysTables) {
    // The shared round hooks are called directly, while the fixture's recording hooks stay
    // installed. Both owned animals are savannah, so its capacity of 2 is used up, and the jungle,
    // with one locked animal, has room.
    Add("C1", S, Rarity::COMMON, true);
    Add("C2", S, Rarity::COMMON, true);
    Add("J", J, Rarity::COMMON, false, 1);
    Build();
    // Filled in after Build, so the hooks have to go to the manager's table when asked and not to
    // a copy made earlier.
    manager->foodRequiredForLevel = {7, 9, 0};
    RosterProgressionHooks& round = RosterProgressionHooks::Shared();
    EXPECT_EQ(round.FoodRequiredForLevel(0), 7);
    EXPECT_EQ(round.FoodRequiredForLevel(1), 9);
    EXPECT_EQ(round.FoodRequiredForLevel(2), 0);
    EXPECT_TRUE(round.IsHabitatFull(S)) << "two owned fill a level-0 savannah";
    EXPECT_FALSE(round.IsHabitatFull(J));
    At(0).SetCurrentLevel(1);
    EXPECT_FALSE(round.IsHabitatFull(S));
}

}  // namespace
}  // namespace tw::test
