// Coin paths: coins at even curve samples from end to end, children of the path, handed back to
// the pool when the path goes, so a reused path never piles coins up.
#include <gtest/gtest.h>

#include "pickups_fixture.h"
#include "world/coin.h"
#include "world/coin_spline.h"

namespace tw::test {
namespace {

// Lays coins along a straight path where the curve fraction equals the distance covered, so
// expected positions are plain arithmetic. Activating the path object takes coins from the pool
// and parents them to it; deactivating it empties myCoins and returns them to the "Coin" stack.
// Each test calls BuildRound first, because Path hangs its object under the course, and then reads
// the coins or the stack count.
class CoinSplineTest : public PickupsFixture {
protected:
    // A path from (10, 2) along a straight line 8 units long; built inactive, then shown.
    CoinSpline* Path(int coins) {
        GameObject* g = scene->CreateGameObject("CoinPath", course->transform());
        // Coins are laid on activation, so the object stays hidden until its points and coin count
        // are set.
        g->SetActive(false);
        g->transform()->SetPosition({10, 2, 0});
        auto* path = g->AddComponent<CoinSpline>();
        path->controlPoints = {{0, 0}, {8, 0}};
        path->handlerPoints = {{8.0f / 3.0f, 0}, {16.0f / 3.0f, 0}};  // handles at thirds: even speed
        // With the handles at thirds the cubic reduces to x = 8t, so 8 steps put the samples on
        // whole units.
        path->smoothness = 8;
        path->coinsToSpawnOnSpline = coins;
        g->SetActive(true);
        return path;
    }
    static void ExpectCoinXs(CoinSpline* path, std::vector<float> xs) {
        // Stops this helper before the loop could index past a shorter coin list; the calling test
        // itself goes on.
        ASSERT_EQ(path->myCoins.size(), xs.size());
        for (size_t i = 0; i < xs.size(); ++i) {
            EXPECT_NEAR(path->myCoins[i]->transform()->position().x, xs[i], 1e-4f) << "coin " << i;
            EXPECT_NEAR(path->myCoins[i]->transform()->position().y, 2.0f, 1e-4f) << "coin " << i;
        }
    }
};

TEST_F(CoinSplineTest, TwoCoinsSitAtTheTwoEnds) {
    BuildRound();
    CoinSpline* path = Path(2);
    ASSERT_EQ(path->myCoins.size(), 2u);
    EXPECT_EQ(path->myCoins[0]->transform()->position(), (Vector3{10, 2, 0}));
    EXPECT_EQ(path->myCoins[1]->transform()->position(), (Vector3{18, 2, 0}));
    EXPECT_EQ(path->transform()->childCount(), 2);
    for (const auto& c : path->myCoins) {
        EXPECT_EQ(c->name(), "Coin");
        EXPECT_EQ(c->transform()->parent(), path->transform());
    }
}

TEST_F(CoinSplineTest, CoinsAreSpreadEvenlyAlongTheSamples) {
    BuildRound();
    CoinSpline* path = Path(5);
    // Five coins leave four gaps, and 8 / 4 = 2 units each, starting at x 10.
    ExpectCoinXs(path, {10, 12, 14, 16, 18});
}

TEST_F(CoinSplineTest, AReusedPathLaysFreshCoinsWithoutPilingUp) {
    BuildRound();
    CoinSpline* path = Path(3);
    // A Ref can still be tested after the path is destroyed, which the last check needs.
    Ref<GameObject> firstCoin = path->myCoins[0];
    // Collects the first coin, so the pool receives a used copy and the reuse has something to
    // reset.
    MoveTo(runner.object, {10, 2});
    ASSERT_TRUE(firstCoin->GetComponent<Coin>()->collected);
    // The runner must leave x 10, or the coin laid there again would be collected at once and
    // spoil the check for fresh coins.
    MoveTo(runner.object, {-10, 0});

    path->gameObject()->SetActive(false);
    EXPECT_TRUE(path->myCoins.empty());
    EXPECT_EQ(path->transform()->childCount(), 0) << "the coins left the path";
    EXPECT_EQ(PoolManager::stacks().at("Coin").Count(), 3);
    EXPECT_FALSE(firstCoin->activeSelf());

    path->gameObject()->SetActive(true);
    EXPECT_EQ(path->transform()->childCount(), 3);
    // All three pooled coins went back out, so the stack is empty and the reused path has exactly
    // three children.
    EXPECT_EQ(PoolManager::stacks().at("Coin").Count(), 0);
    ExpectCoinXs(path, {10, 14, 18});
    for (const auto& c : path->myCoins) EXPECT_FALSE(c->GetComponent<Coin>()->collected);

    // Destroying a hidden path leaves its old coins in the pool, alive.
    path->gameObject()->SetActive(false);
    scene->Destroy(path->gameObject());
    // Destroy is deferred. Without the flush the path would still exist and the checks below would
    // prove nothing.
    scene->FlushDestroyed();
    EXPECT_TRUE(firstCoin);
    EXPECT_EQ(PoolManager::stacks().at("Coin").Count(), 3);
}

TEST_F(CoinSplineTest, FewerThanTwoCoinsFromContentReadAsTwo) {
    BuildRound();
    GameObject* built = content->BuildObject(*scene, nlohmann::json::parse(R"({
        "name": "Path", "components": [{"type": "CoinSpline", "coinsToSpawnOnSpline": 1,
                                        "controlPoints": [[0, 0], [6, 0]], "handlerPoints": [[0, 3], [6, 3]]}]})"),
                                             "test path");
    ASSERT_NE(built, nullptr);
    auto* path = built->GetComponent<CoinSpline>();
    // The value 1 in the JSON is raised when the object is built, before the coins are laid, so
    // the field and the coin count agree.
    EXPECT_EQ(path->coinsToSpawnOnSpline, 2);
    ASSERT_EQ(path->myCoins.size(), 2u);
    EXPECT_EQ(path->myCoins[1]->transform()->position(), (Vector3{6, 0, 0}));
    EXPECT_TRUE(content->errors().empty());
}

TEST_F(CoinSplineTest, WithoutACoinTemplateThePathStaysEmptyWithOneWarning) {
    BuildRound();
    // The path takes its coin template by this name, and the change must come before the path is
    // shown.
    game->PlatformCoin = "NoSuchCoin";
    CoinSpline* path = Path(3);
    EXPECT_TRUE(path->myCoins.empty());
    EXPECT_EQ(path->transform()->childCount(), 0);
    Path(4);
    // Both paths failed on the same name, yet it is reported once, so a course full of such paths
    // does not flood the log.
    EXPECT_EQ(LinesContaining("NoSuchCoin"), 1);
}

}  // namespace
}  // namespace tw::test
