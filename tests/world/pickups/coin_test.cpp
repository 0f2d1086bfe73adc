// Coins: every pickup adds its value twice, the stay path adds one twice, only player bodies
// collect, pooled copies come back fresh, and the emoji requests for the first coin and for
// exactly fifteen coins.
#include <gtest/gtest.h>

#include "pickups_fixture.h"
#include "platform/physics/circle_collider2d.h"
#include "platform/render/particle_system.h"
#include "platform/render/shape_renderer.h"
#include "world/coin.h"

namespace tw::test {
namespace {

// Moves bodies into and out of coins and reads the coin total, the round count, sounds, labels and
// effects. Coins come from the pool under the course, so BuildRound has to run first. Touching a
// coin goes through one of two paths: entry, which pays the coin's value twice and disables the
// collider, or stay, which pays one twice and leaves it on. The collected flag guards both, and
// showing a coin again clears it and restores the art.
class CoinTest : public PickupsFixture {
protected:
    Coin* PlaceCoin(Vector2 at) {
        GameObject* g = PoolManager::Get(Template("Coin"), Vector3(at.x, at.y, 0), course->transform());
        // Null is passed on when the pool has nothing to give, so a test can stop with an
        // assertion.
        return g ? g->GetComponent<Coin>() : nullptr;
    }
    static bool ArtShown(Coin* coin) {
        // Needs a child named "Art" with a ShapeRenderer; neither lookup is checked for null.
        return coin->transform()->Find("Art")->gameObject()->GetComponent<ShapeRenderer>()->enabled();
    }
    static ParticleSystem* Particles(Coin* coin, const char* child) {
        return coin->transform()->Find(child)->gameObject()->GetComponent<ParticleSystem>();
    }
};

TEST_F(CoinTest, ACoinCollectedOnEntryAddsItsValueTwiceInTwoSteps) {
    BuildRound();
    game->SetCoinParam(10);
    roster->coinsCollectedThisRound = 0;
    // Drops labels recorded while the round was being set up, so only this pickup's labels remain.
    hud.coinLabels.clear();
    const int coinSoundsBefore = Played("Coin");
    Coin* coin = PlaceCoin({5, 0});
    ASSERT_NE(coin, nullptr);
    // Lets physics run with the runner elsewhere, to show that the coin does not collect itself.
    Steps();
    EXPECT_FALSE(coin->collected);

    MoveTo(runner.object, {5, 0});
    EXPECT_TRUE(coin->collected);
    // The coin's value is 3, so the total goes 10, 13, 16, and the round count goes from 0 to 6.
    EXPECT_EQ(game->CoinParam(), 16);
    EXPECT_EQ(hud.coinLabels, (std::vector<int>{13, 16})) << "two separate additions of 3";
    EXPECT_EQ(Played("Coin") - coinSoundsBefore, 2);
    EXPECT_EQ(roster->coinsCollectedThisRound, 6);
    // The entry path turns the collider off; the stay path tested below does not.
    EXPECT_FALSE(coin->m_col->enabled());
    EXPECT_FALSE(ArtShown(coin));
    EXPECT_TRUE(Particles(coin, "Sparkle")->isPlaying());
    EXPECT_FALSE(Particles(coin, "Glint")->isPlaying());

    // Staying inside, or coming back, collects nothing more.
    MoveTo(runner.object, {-10, 0});
    MoveTo(runner.object, {5, 0});
    EXPECT_EQ(game->CoinParam(), 16);
}

TEST_F(CoinTest, ABodyAlreadyInsideAnUncollectedCoinCollectsOneTwiceAndLeavesTheColliderOn) {
    BuildRound();
    game->SetCoinParam(0);
    Coin* coin = PlaceCoin({5, 0});
    ASSERT_NE(coin, nullptr);
    coin->collected = true;  // the entry finds it taken
    // A single step uses up the entry event while the flag is set, so nothing is paid and later
    // steps can only deliver stay events.
    MoveTo(runner.object, {5, 0}, 1);
    ASSERT_EQ(game->CoinParam(), 0);

    // The runner is still inside, so the next steps reach the coin through the stay path.
    coin->collected = false;
    Steps();
    EXPECT_TRUE(coin->collected);
    EXPECT_EQ(game->CoinParam(), 2) << "the stay path adds 1 and 1, not the coin's value";
    EXPECT_TRUE(coin->m_col->enabled());
    EXPECT_FALSE(ArtShown(coin));
    // The collider is still on and the body still inside, so the flag alone prevents further
    // payment.
    Steps(3);
    EXPECT_EQ(game->CoinParam(), 2);
}

TEST_F(CoinTest, OnlyBodiesOnThePlayerLayerCollect) {
    BuildRound();
    game->SetCoinParam(0);
    Coin* coin = PlaceCoin({5, 0});
    GameObject* other = Stranger("Default");
    // Several steps, so both the entry and the stay path get a chance to react to the wrong layer.
    MoveTo(other, {5, 0}, 3);
    EXPECT_FALSE(coin->collected);
    EXPECT_EQ(game->CoinParam(), 0);
    EXPECT_TRUE(ArtShown(coin));
}

TEST_F(CoinTest, APooledCoinComesBackUncollectedWithItsArtAndCollider) {
    BuildRound();
    Coin* coin = PlaceCoin({5, 0});
    MoveTo(runner.object, {5, 0});
    ASSERT_TRUE(coin->collected);
    // Moves the runner out of the way, so that the reused coin is not touched before its fresh
    // state has been checked.
    MoveTo(runner.object, {-10, 0});

    PoolManager::Recycle(coin->gameObject());
    EXPECT_FALSE(coin->gameObject()->activeSelf());
    Coin* again = PlaceCoin({8, 0});
    ASSERT_EQ(again, coin) << "the pool hands the same copy out again";
    EXPECT_FALSE(again->collected);
    EXPECT_TRUE(again->m_col->enabled());
    EXPECT_TRUE(ArtShown(again));
    EXPECT_TRUE(Particles(again, "Glint")->isPlaying());
    EXPECT_FALSE(Particles(again, "Sparkle")->isPlaying()) << "the pickup effect waits for the next pickup";

    const int before = game->CoinParam();
    MoveTo(runner.object, {8, 0});
    // Two additions of 3 again, so a reused coin pays in full.
    EXPECT_EQ(game->CoinParam(), before + 6);
}

TEST_F(CoinTest, SetMeshRenderersReachesEveryDescendantButNotTheObjectItself) {
    BuildRound();
    GameObject* root = scene->CreateGameObject("Root");
    // The root's own renderer is the control: it has to stay enabled while everything below it is
    // switched.
    auto* own = root->AddComponent<ShapeRenderer>();
    GameObject* child = scene->CreateGameObject("Child", root->transform());
    auto* childShape = child->AddComponent<ShapeRenderer>();
    GameObject* grandchild = scene->CreateGameObject("Grandchild", child->transform());
    auto* deepShape = grandchild->AddComponent<ShapeRenderer>();
    // Three levels down, so a search through direct children alone would miss it.
    auto* deepParticles = scene->CreateGameObject("Puff", grandchild->transform())->AddComponent<ParticleSystem>();

    Coin::SetMeshRenderers(root, false);
    EXPECT_TRUE(own->enabled());
    EXPECT_FALSE(childShape->enabled());
    EXPECT_FALSE(deepShape->enabled());
    EXPECT_FALSE(deepParticles->isPlaying());
    EXPECT_TRUE(deepParticles->enabled()) << "particles are stopped, not switched off";

    Coin::SetMeshRenderers(root, true);
    EXPECT_TRUE(childShape->enabled());
    EXPECT_TRUE(deepShape->enabled());
    EXPECT_TRUE(deepParticles->isPlaying());
}

TEST_F(CoinTest, AReusedCoinShowsAndHidesAllItsArtEveryTimeItComesBack) {
    BuildRound();
    // Art two levels deep, and a pickup effect with a system of its own below it.
    GameObject* coinObject = scene->CreateGameObject("DeepCoin", course->transform());
    // Kept inactive until the collider, the art and PopupPFX are in place, so the first showing
    // already finds the complete coin.
    coinObject->SetActive(false);
    coinObject->transform()->SetPosition({5, 0, 0});
    coinObject->AddComponent<CircleCollider2D>()->SetIsTrigger(true);
    auto* coin = coinObject->AddComponent<Coin>();
    auto shape = [&](const char* name, GameObject* parent) {
        return scene->CreateGameObject(name, parent->transform())->AddComponent<ShapeRenderer>();
    };
    auto particles = [&](const char* name, GameObject* parent) {
        auto* ps = scene->CreateGameObject(name, parent->transform())->AddComponent<ParticleSystem>();
        // Nothing plays by itself, so any system found playing was started by the coin.
        ps->playOnAwake = false;
        return ps;
    };
    ShapeRenderer* art = shape("Art", coinObject);
    ShapeRenderer* rim = shape("Rim", art->gameObject());
    ParticleSystem* glint = particles("Glint", coinObject);
    ParticleSystem* pop = particles("Pop", coinObject);
    ParticleSystem* bits = particles("Bits", pop->gameObject());
    // Marks pop and the systems below it as the pickup effect. Glint is not part of it, so it
    // plays while the coin waits and stops on pickup.
    coin->PopupPFX = pop;

    // The first pass covers a new coin, the later two a coin that has been collected and hidden
    // before.
    for (int round = 0; round < 3; ++round) {
        SCOPED_TRACE("showing " + std::to_string(round + 1));
        coinObject->SetActive(true);
        EXPECT_TRUE(art->enabled());
        EXPECT_TRUE(rim->enabled()) << "art below the art is shown too";
        EXPECT_TRUE(glint->isPlaying());
        EXPECT_FALSE(pop->isPlaying());
        EXPECT_FALSE(bits->isPlaying()) << "the pickup effect's own children wait as well";
        EXPECT_EQ(bits->particleCount(), 0) << "what was left of the last pickup is cleared";

        MoveTo(runner.object, {5, 0});
        ASSERT_TRUE(coin->collected);
        EXPECT_FALSE(art->enabled());
        EXPECT_FALSE(rim->enabled());
        EXPECT_FALSE(glint->isPlaying());
        EXPECT_TRUE(pop->isPlaying());
        EXPECT_TRUE(bits->isPlaying());
        // Leaves live particles behind on purpose. Without them the zero count checked on the next
        // showing would hold even if nothing were cleared.
        bits->Emit(3);
        // The runner leaves before the coin is shown again; otherwise the next pass could start
        // with a pickup.
        MoveTo(runner.object, {-10, 0});
        coinObject->SetActive(false);
    }
}

// One pickup and the emoji expected from it. The value is added twice, so the round count ends at
// collectedBefore + 2 * coinValue.
struct EmojiCase {
    const char* name;
    int collectedBefore;
    int coinValue;
    bool coinEmoji;
    bool moneyBag;
};

// CoinTest is already a gtest Test, so only the parameter interface is mixed in. TestWithParam
// would bring in a second Test base.
class CoinEmojiTest : public CoinTest, public ::testing::WithParamInterface<EmojiCase> {};

TEST_P(CoinEmojiTest, EmojiRequestsForTheFirstCoinAndForExactlyFifteen) {
    const EmojiCase& c = GetParam();
    BuildRound();
    // Adds a second body, which the money bag request must name as the other one.
    ShowRescueBody();
    Coin* coin = PlaceCoin({5, 0});
    // Set after the coin leaves the pool and before the touch, replacing its usual value of 3.
    coin->coinValue = c.coinValue;
    roster->coinsCollectedThisRound = c.collectedBefore;
    MoveTo(runner.object, {5, 0});
    ASSERT_TRUE(coin->collected);

    // Requests are counted rather than flagged, because a pickup adds twice and a request made on
    // both additions must fail.
    int coinRequests = 0, bagRequests = 0;
    for (const auto& r : emoji.requests) {
        EXPECT_EQ(r.body, runner.object) << "requests go to the touching body";
        if (r.emoji == "Coin") {
            ++coinRequests;
            EXPECT_EQ(r.other, nullptr);
        }
        if (r.emoji == "MoneyBag") {
            ++bagRequests;
            EXPECT_EQ(r.other, rescue.object) << "the other body's bubble comes along";
        }
    }
    EXPECT_EQ(coinRequests, c.coinEmoji ? 1 : 0);
    EXPECT_EQ(bagRequests, c.moneyBag ? 1 : 0);
}

// Traced through both additions: 13 goes 14, 15 and 5 goes 10, 15, so both ask for the bag, while
// 12 goes 14, 16 and never equals 15. Starting from 1 with value 7 gives 8, 15: the bag, but no
// first-coin emoji, since the round already had a coin.
INSTANTIATE_TEST_SUITE_P(
    Counts, CoinEmojiTest,
    ::testing::Values(EmojiCase{"FirstCoinOfTheRound", 0, 1, true, false},
                      EmojiCase{"LaterCoin", 4, 1, false, false},
                      EmojiCase{"LandsOnFifteen", 13, 1, false, true},
                      EmojiCase{"BigCoinLandsOnFifteen", 5, 5, false, true},
                      EmojiCase{"JumpsOverFifteen", 12, 2, false, false},
                      EmojiCase{"OneCoinFromOneToFifteen", 1, 7, false, true}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace tw::test
