// Food: it shows the food of the character being played, feeds that character whichever animal
// touches it, and adds 25 to the round's food tally, once per activation.
#include <gtest/gtest.h>

#include "pickups_fixture.h"
#include "platform/render/particle_system.h"
#include "progression/game_skin.h"
#include "world/food.h"

namespace tw::test {
namespace {

// PlaceFood draws from the pool rather than building a food by hand, so a test can recycle the
// copy and get the same object back. It returns null when the pool yields nothing, which is why
// the first caller asserts on it.
class FoodTest : public PickupsFixture {
protected:
    Food* PlaceFood(Vector2 at) {
        GameObject* g = PoolManager::Get(Template("Food"), Vector3(at.x, at.y, 0), course->transform());
        return g ? g->GetComponent<Food>() : nullptr;
    }
    // Find's result is used unchecked, so the name must be that of an existing child; a wrong one
    // crashes instead of failing an expectation.
    static GameObject* Child(Food* food, const char* name) { return food->transform()->Find(name)->gameObject(); }
    const GameSkin& Skin(const std::string& name) { return *roster->GetSkinByName(name); }
};

struct FoodCase {
    // Becomes the suffix of the generated test's name, so it must be unique in the list and hold
    // only characters GoogleTest accepts there.
    const char* name;
    const char* character;  // the one holding the turn
    bool rescueBodyTouches;
    const char* artShown;
    const char* puff;
};

class FoodPickupTest : public FoodTest, public ::testing::WithParamInterface<FoodCase> {};

TEST_P(FoodPickupTest, FeedsTheCurrentCharacterWhicheverAnimalTouches) {
    const FoodCase& c = GetParam();
    // Monkey is made an apple eater while the round is built, so that the cases cover two
    // different foods.
    BuildRound([&] {
        for (GameSkin& s : roster->skinInfo)
            if (s.name == "Monkey") s.eats = FoodType::Apple;
    });
    // The character is put on before the food is placed, so the art checks below see a food
    // activated with that character already holding the turn.
    Wear(runnerBody, c.character);
    ShowRescueBody();
    Food* food = PlaceFood({5, 0});
    ASSERT_NE(food, nullptr);
    EXPECT_TRUE(Child(food, c.artShown)->activeSelf());
    // Wrapping the name in std::string makes == compare text; two plain const char pointers would
    // compare addresses.
    EXPECT_FALSE(Child(food, std::string(c.artShown) == "Steak" ? "Apple" : "Steak")->activeSelf());
    const int foodBefore = Skin(c.character).FoodEaten();
    // Starting from 50 instead of 0 tells adding from overwriting: 50 + 25 gives 75, while a plain
    // assignment would leave 25.
    roster->foodCollectedThisRound = 50;

    MoveTo(c.rescueBodyTouches ? rescue.object : runner.object, {5, 0});
    EXPECT_TRUE(food->collected);
    EXPECT_FALSE(food->m_col->enabled());
    EXPECT_EQ(Skin(c.character).FoodEaten(), foodBefore + 1);
    // Checks whichever of the two playable characters is not holding the turn, so feeding both
    // would fail here.
    EXPECT_EQ(Skin(c.character == std::string("Achiles") ? "Monkey" : "Achiles").FoodEaten(), 0);
    EXPECT_EQ(Skin("Zebra").FoodEaten(), 0) << "the rescue body's own character gets nothing";
    EXPECT_EQ(roster->foodCollectedThisRound, 75);
    // The puff must play although both pieces of art are hidden, so the food object itself has to
    // stay active after collection.
    EXPECT_TRUE(Child(food, c.puff)->GetComponent<ParticleSystem>()->isPlaying());
    EXPECT_FALSE(Child(food, "Steak")->activeSelf());
    EXPECT_FALSE(Child(food, "Apple")->activeSelf());
}

INSTANTIATE_TEST_SUITE_P(
    Animals, FoodPickupTest,
    ::testing::Values(FoodCase{"MainRunnerEatsSteak", "Achiles", false, "Steak", "SteakPuff"},
                      FoodCase{"RescueBodyFeedsTheRunner", "Achiles", true, "Steak", "SteakPuff"},
                      FoodCase{"AppleEater", "Monkey", false, "Apple", "ApplePuff"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(FoodTest, OneFoodCountsOncePerActivationAndOnlyForPlayerBodies) {
    BuildRound();
    Food* food = PlaceFood({5, 0});
    MoveTo(Stranger("Ground"), {5, 0});
    EXPECT_FALSE(food->collected);

    // In, out and in again without recycling: the second touch must find the food already
    // collected, leaving the count at 1 and the tally at 25.
    MoveTo(runner.object, {5, 0});
    MoveTo(runner.object, {-10, 0});
    MoveTo(runner.object, {5, 0});
    EXPECT_EQ(Skin("Achiles").FoodEaten(), 1);
    EXPECT_EQ(roster->foodCollectedThisRound, 25);

    // Back from the pool it is fresh and counts again.
    MoveTo(runner.object, {-10, 0});
    // The runner has already been moved away, so the recycled copy does not come back underneath
    // it and count at once.
    PoolManager::Recycle(food->gameObject());
    // Getting the same object back keeps the food pointer valid and proves that the checks below
    // look at reused state, not at a new copy.
    ASSERT_EQ(PlaceFood({5, 0}), food);
    EXPECT_FALSE(food->collected);
    EXPECT_TRUE(food->m_col->enabled());
    EXPECT_TRUE(Child(food, "Steak")->activeSelf());
    Steps();
    MoveTo(runner.object, {5, 0});
    EXPECT_EQ(Skin("Achiles").FoodEaten(), 2);
    EXPECT_EQ(roster->foodCollectedThisRound, 50);
}

}  // namespace
}  // namespace tw::test
