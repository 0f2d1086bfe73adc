// Scored platforms: the width, the coin decided once by coinChance, the distance clean-up
// outside challenge levels, and the clean-up that hands the coin back.
#include <gtest/gtest.h>

#include "pickups_fixture.h"
#include "platform/base/random.h"
#include "world/coin.h"
#include "world/ground_scorer.h"
#include "world/platform_distance_deleter.h"

namespace tw::test {
namespace {

// The one member that matters is live, which LevelLive hands back; the other overrides are there
// to satisfy the interface. A test puts its fake in play by pointing ChallengeHook::instance at
// it.
struct FakeChallenge : ChallengeHook {
    bool live = false;
    void InitButtons() override {}
    void RestartCurrentLevel() override {}
    void DestroyCurrentLevel() override {}
    int CurrentLevelType() const override { return 0; }
    void ShowLevelSelect(int) override {}
    bool LevelLive() const override { return live; }
};

class GroundScorerTest : public PickupsFixture {
protected:
    void TearDown() override {
        // A fake is a local of the test body and is already gone when TearDown runs, so the static
        // pointer is cleared before the base class takes the round down and before the next test
        // starts.
        ChallengeHook::instance = nullptr;
        PickupsFixture::TearDown();
    }
    // A platform piece: a parent holding the scored platform (6 wide) with a coin placeholder.
    GroundScorer* Platform(int coinChance) {
        piece = scene->CreateGameObject("Piece", course->transform());
        // Built inactive so that the collider, the coin chance and the placeholder are all in
        // place before the scorer runs in an active hierarchy. Activating the piece at the end is
        // what sets it going.
        piece->SetActive(false);
        GameObject* g = scene->CreateGameObject("Platform", piece->transform());
        g->transform()->SetPosition({20, 0, 0});
        g->SetLayer("Ground");
        g->AddComponent<BoxCollider2D>()->SetSize({6, 1});
        placeholder = scene->CreateGameObject("CoinSpot", g->transform());
        // An offset and a tilt that no default pose would give, so a coin found at (1, 1.5) and 30
        // degrees must have taken them from the placeholder.
        placeholder->transform()->SetLocalPosition({1, 1.5f, 0});
        placeholder->transform()->SetLocalEulerAngles({0, 0, 30});
        auto* scorer = g->AddComponent<GroundScorer>();
        scorer->coinChance = coinChance;
        scorer->Coin = placeholder;
        piece->SetActive(true);
        return scorer;
    }
    // Set by the latest Platform call. The placeholder is held in a Ref because the scorer may
    // destroy it, and a Ref to a destroyed object tests as false where a raw pointer would dangle.
    GameObject* piece = nullptr;
    Ref<GameObject> placeholder;
};

// The expected result depends on chance alone; the seed varies the draw to show that it makes no
// difference at the two ends.
struct ChanceCase {
    int chance;
    uint64_t seed;
};

class CoinChanceTest : public GroundScorerTest, public ::testing::WithParamInterface<ChanceCase> {};

TEST_P(CoinChanceTest, ChanceZeroNeverAndAHundredAlwaysShowsTheCoin) {
    const ChanceCase& c = GetParam();
    BuildRound();
    // Seeded before the platform exists, so the draw that decides the coin starts from a known
    // state and a failing case can be repeated.
    Random::InitState(c.seed);
    GroundScorer* scorer = Platform(c.chance);
    Steps();
    // With no coin the placeholder survives but is hidden, unlike the case below, where it is
    // gone. Both must be checked, as a visible placeholder would look like a coin that cannot be
    // collected.
    if (c.chance == 0) {
        EXPECT_FALSE(scorer->myCoinObj);
        ASSERT_TRUE(placeholder);
        EXPECT_FALSE(placeholder->activeSelf());
        return;
    }
    ASSERT_TRUE(scorer->myCoinObj);
    EXPECT_FALSE(placeholder) << "the placeholder gives way to the coin";
    Transform* coin = scorer->myCoinObj->transform();
    EXPECT_EQ(scorer->myCoinObj->name(), "Coin");
    EXPECT_EQ(coin->parent(), scorer->transform()) << "the placeholder's parent";
    EXPECT_EQ(coin->localPosition(), (Vector3{1, 1.5f, 0}));
    EXPECT_NEAR(coin->localEulerAngles().z, 30.0f, 1e-3f);
    EXPECT_TRUE(scorer->myCoinObj->activeInHierarchy());
}

// Three seeds for either end, since a boundary slip in the comparison might show up with some
// draws and not with others.
INSTANTIATE_TEST_SUITE_P(Extremes, CoinChanceTest,
                         ::testing::Values(ChanceCase{0, 1}, ChanceCase{0, 2}, ChanceCase{0, 99}, ChanceCase{100, 1},
                                           ChanceCase{100, 2}, ChanceCase{100, 99}));

TEST_F(GroundScorerTest, ItMeasuresItsWidthAndGetsTheDistanceCleanUp) {
    BuildRound();
    GroundScorer* scorer = Platform(0);
    Steps();
    // The collider is 6 wide and nothing above it is scaled, so the measured width is 6.
    EXPECT_FLOAT_EQ(scorer->xSize, 6.0f);
    // Platform adds no deleter itself, so one found here came from the scorer, and it must point
    // back at the scorer it serves.
    auto* deleter = scorer->GetComponent<PlatformDistanceDeleter>();
    ASSERT_NE(deleter, nullptr);
    EXPECT_EQ(deleter->scorer.get(), scorer);
}

TEST_F(GroundScorerTest, AChallengeLevelGetsNoDistanceCleanUp) {
    BuildRound();
    FakeChallenge challenge;
    challenge.live = true;
    // Installed before the platform is built, because the scorer asks whether a level is live when
    // it sets itself up.
    ChallengeHook::instance = &challenge;
    GroundScorer* scorer = Platform(0);
    Steps();
    EXPECT_EQ(scorer->GetComponent<PlatformDistanceDeleter>(), nullptr);
}

// A copy prepared ahead of play carries its clean-up switched off until its first frame; it must
// end up exactly as an unprepared one: one clean-up, working outside challenge levels only.
struct PreparedCase {
    bool prepared;
    bool challenge;
};
class PreparedScorerTest : public GroundScorerTest, public ::testing::WithParamInterface<PreparedCase> {};

TEST_P(PreparedScorerTest, ThePreparedCleanUpWorksExactlyWhereAnAddedOneWould) {
    const PreparedCase& c = GetParam();
    BuildRound();
    FakeChallenge challenge;
    challenge.live = c.challenge;
    ChallengeHook::instance = &challenge;
    GroundScorer* scorer = Platform(0);
    // Platform returns with the piece active. It is switched off again before any frame has run,
    // so Prepare meets a copy that has not had its first frame, as it would ahead of play.
    piece->SetActive(false);
    if (c.prepared) scorer->Prepare();
    if (c.prepared) scorer->Prepare();  // twice is once
    piece->SetActive(true);
    Steps();
    int working = 0, all = 0;
    // Counts every deleter on the platform and, separately, those that would really run. A second
    // one added by the repeated Prepare would push the total to 2.
    scorer->gameObject()->ForEachComponent<PlatformDistanceDeleter>([&](PlatformDistanceDeleter* d) {
        ++all;
        if (d->isActiveAndEnabled()) {
            ++working;
            EXPECT_EQ(d->scorer.get(), scorer);
        }
    });
    // At most one rather than exactly one: in a challenge level the clean-up may be absent, or
    // present but switched off. What counts there is that none is working.
    EXPECT_LE(all, 1);
    EXPECT_EQ(working, c.challenge ? 0 : 1);
}

INSTANTIATE_TEST_SUITE_P(Cases, PreparedScorerTest,
                         ::testing::Values(PreparedCase{false, false}, PreparedCase{true, false},
                                           PreparedCase{false, true}, PreparedCase{true, true}));

TEST_F(GroundScorerTest, CleanupHandsTheCoinBackAndHidesThePiece) {
    BuildRound();
    GroundScorer* scorer = Platform(100);
    Steps();
    // Both references are taken before the clean-up, which may drop the scorer's own link to the
    // coin, so the test can still follow the objects afterwards.
    Ref<GameObject> coin = scorer->myCoinObj;
    Ref<GameObject> pieceRef = piece;
    ASSERT_TRUE(coin);
    scorer->Cleanup();
    // Carries out pending destruction. Without it an object queued to be destroyed would still
    // look alive to the checks below.
    scene->FlushDestroyed();
    ASSERT_TRUE(pieceRef) << "pieces belong to pooled kits: hidden, never destroyed";
    EXPECT_FALSE(piece->activeSelf());
    EXPECT_TRUE(scorer->gameObject()->activeSelf()) << "the parent goes, the platform stays as it is inside it";
    EXPECT_TRUE(scorer->CleanedUp());
    ASSERT_TRUE(coin) << "the coin outlives the platform";
    EXPECT_FALSE(coin->activeSelf());
    EXPECT_EQ(coin->transform()->parent(), nullptr);
    // The fixture empties the pools before a test, so a count of 1 is this coin and shows it was
    // given back once.
    EXPECT_EQ(PoolManager::stacks().at("Coin").Count(), 1);
}

TEST_F(GroundScorerTest, APlatformWithoutAParentHidesItself) {
    BuildRound();
    // Created at the scene root with no coin set, so the clean-up has neither a parent to hide nor
    // a coin to return.
    GameObject* g = scene->CreateGameObject("Lone");
    g->AddComponent<BoxCollider2D>()->SetSize({2, 1});
    auto* scorer = g->AddComponent<GroundScorer>();
    Steps();
    Ref<GameObject> ref = g;
    scorer->Cleanup();
    scene->FlushDestroyed();
    ASSERT_TRUE(ref);
    EXPECT_FALSE(g->activeSelf());
}

// Restore brings back what the clean-up hid, with a coin again where the platform showed one
// (and none where its coin decision said no); without a clean-up it changes nothing.
struct RestoreCase {
    int coinChance;
    bool cleanedUp;
};

class ScorerRestoreTest : public GroundScorerTest, public ::testing::WithParamInterface<RestoreCase> {};

TEST_P(ScorerRestoreTest, RestoreUndoesTheCleanUp) {
    const RestoreCase& c = GetParam();
    BuildRound();
    GroundScorer* scorer = Platform(c.coinChance);
    Steps();
    Ref<GameObject> first = scorer->myCoinObj;
    if (c.cleanedUp) scorer->Cleanup();
    // A frame passes between the clean-up and Restore, so the hidden state has settled before it
    // is undone.
    Steps();
    scorer->Restore();
    Steps();
    EXPECT_TRUE(piece->activeSelf());
    EXPECT_FALSE(scorer->CleanedUp());
    if (c.coinChance == 0) {
        EXPECT_FALSE(scorer->myCoinObj);
        return;
    }
    ASSERT_TRUE(scorer->myCoinObj);
    // Object identity is required just for the case without a clean-up; after one, the pose and
    // the pool count below are what matter.
    if (!c.cleanedUp) EXPECT_EQ(scorer->myCoinObj.get(), first.get()) << "nothing to undo";
    Transform* coin = scorer->myCoinObj->transform();
    EXPECT_EQ(coin->parent(), scorer->transform());
    EXPECT_EQ(coin->localPosition(), (Vector3{1, 1.5f, 0}));
    EXPECT_NEAR(coin->localEulerAngles().z, 30.0f, 1e-3f);
    EXPECT_TRUE(scorer->myCoinObj->activeInHierarchy());
    // With a clean-up the count goes from 0 to 1 and back to 0; without one the coin was never
    // returned and it stays 0. A 1 here would mean Restore had made a new coin and left the old
    // one in the pool.
    EXPECT_EQ(PoolManager::stacks().at("Coin").Count(), 0) << "the pooled coin is taken again";
}

INSTANTIATE_TEST_SUITE_P(Cases, ScorerRestoreTest,
                         ::testing::Values(RestoreCase{100, true}, RestoreCase{0, true}, RestoreCase{100, false}));

}  // namespace
}  // namespace tw::test
