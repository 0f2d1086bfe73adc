// The rescue cage: setting it up asks the sanctuary for a character (none removes the cage in
// the same frame), and the main runner touching it opens it and starts the rescue.
#include <gtest/gtest.h>

#include "pickups_fixture.h"
#include "world/obstacle_spawner.h"

namespace tw::test {
namespace {

// Each test makes its cage through the pool or through a spawner, and the fake sanctuary's
// rescueIndex decides the outcome: an index such as 3 keeps the cage, -1 removes it.
class RescueCageTest : public PickupsFixture {
protected:
    RescueCage* PlaceCage(Vector2 at) {
        GameObject* g = PoolManager::Get(Template("Cage"), Vector3(at.x, at.y, 0), course->transform());
        return g ? g->GetComponent<RescueCage>() : nullptr;
    }
    static GameObject* Bars(RescueCage* cage) { return cage->transform()->Find("Bars")->gameObject(); }
};

TEST_F(RescueCageTest, InitKeepsTheSanctuarysCharacterAndShowsTheBars) {
    BuildRound();
    pickupSanctuary.rescueIndex = 3;
    RescueCage* cage = PlaceCage({5, 0});
    ASSERT_NE(cage, nullptr);
    ASSERT_FALSE(Bars(cage)->activeSelf());
    cage->Init();
    EXPECT_EQ(RescueCage::GameSkinIndex, 3);
    EXPECT_TRUE(Bars(cage)->activeSelf());
    ASSERT_EQ(pickupSanctuary.spawned.size(), 1u);
    EXPECT_EQ(pickupSanctuary.spawned[0].first.get(), cage->transform()->Find("Locator"));
    EXPECT_TRUE(pickupSanctuary.spawned[0].second) << "a cage always draws anew";
}

TEST_F(RescueCageTest, ACageWithNobodyToRescueIsGoneAtTheEndOfTheFrame) {
    BuildRound();
    pickupSanctuary.rescueIndex = -1;
    // SetUp already leaves the index at -1, so it starts at 4 here; the -1 expected below can then
    // only come from the spawn.
    RescueCage::GameSkinIndex = 4;
    GameObject* spot = scene->CreateGameObject("Spot", course->transform());
    auto* spawner = spot->AddComponent<ObstacleSpawner>();
    spawner->obstacle = Obstacles::Cage;
    BuildManager();
    spawner->SpawnObject();
    // The reference still holds right after the spawn and turns false once a frame has run, which
    // shows that the removal is deferred.
    Ref<GameObject> placed = spawner->currentObstacle;
    ASSERT_TRUE(placed);
    EXPECT_EQ(RescueCage::GameSkinIndex, -1);
    Frame();
    EXPECT_FALSE(placed);
    EXPECT_EQ(spawner->GetCurrentObstacle(), nullptr) << "a destroyed obstacle counts as none";
}

TEST_F(RescueCageTest, WithoutASanctuaryNoCageStays) {
    BuildRound();
    PickupSanctuaryHook::instance = nullptr;
    RescueCage* cage = PlaceCage({5, 0});
    Ref<GameObject> placed = cage->gameObject();
    cage->Init();
    Frame();
    EXPECT_FALSE(placed);
}

TEST_F(RescueCageTest, TheMainRunnerOpensTheCageAndStartsTheRescue) {
    BuildRound();
    // An inactive body could not touch the cage, and the zero count below would prove nothing.
    ShowRescueBody();
    RescueCage* cage = PlaceCage({5, 0});
    cage->Init();
    Steps();

    // The cage trigger spans x 4 to 6 and y 0 to 2, and a 0.9 box centred on (5, 0) reaches y
    // 0.45, so they overlap. Bodies that must not open the cage come first, while its bars are
    // still up.
    MoveTo(rescue.object, {5, 0});
    EXPECT_EQ(sanctuaryHook.rescuesStarted, 0) << "the rescue body does not open cages";
    EXPECT_TRUE(Bars(cage)->activeSelf());
    MoveTo(Stranger("Default"), {5, 0});
    EXPECT_EQ(sanctuaryHook.rescuesStarted, 0);

    MoveTo(runner.object, {5, 0});
    EXPECT_EQ(sanctuaryHook.rescuesStarted, 1);
    EXPECT_FALSE(Bars(cage)->activeSelf());
}

}  // namespace
}  // namespace tw::test
