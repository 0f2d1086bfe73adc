// The shipped pickup templates, their models and the obstacle catalogue build from the game's
// content without a single content error, and the catalogue lists every kind in its place.
#include <gtest/gtest.h>

#include "game/register.h"
#include "platform/base/log.h"
#include "platform/content/content.h"
#include "platform/physics/collider2d.h"
#include "platform/render/model.h"
#include "platform/render/model_renderer.h"
#include "platform/render/particle_system.h"
#include "platform/scene/game_object.h"
#include "platform/scene/layers.h"
#include "platform/scene/scene.h"
#include "world/coin.h"
#include "world/food.h"
#include "world/obstacle_manager.h"
#include "world/rescue_cage.h"

namespace tw::test {
namespace {

// Works on the real content folder without the pickups fixture, so a failure here points at
// shipped data or its loading, not at a test template.
class ShippedPickupsTest : public ::testing::Test {
protected:
    void SetUp() override {
        RegisterGameComponents();
        ASSERT_TRUE(content.LoadProject());
        // Cleared after the project loads, so models are built afresh in each test and cannot come
        // from an earlier test's cache; TearDown clears them again for whatever runs next.
        Models::ClearCache();
    }
    void TearDown() override {
        Models::ClearCache();
        // The catalogue test's live copy registers itself in this static, but its scene ends with
        // the test body, so the pointer must not outlast the test.
        ObstacleManager::instance = nullptr;
    }
    // Reports every error the content holds at that moment, not only those of the named template,
    // so an early error can be repeated by later loads. A missing template comes back as null,
    // which callers assert on before using it.
    GameObject* Load(const char* name) {
        GameObject* g = content.Template(name);
        for (const auto& e : content.errors()) ADD_FAILURE() << e.ToString();
        return g;
    }
    Content content{TW_TEST_DATA_DIR};
};

TEST_F(ShippedPickupsTest, EveryPickupTemplateAndItsModelsBuildCleanly) {
    for (const char* name : {"Coin", "Food", "Cage", "Campfire"}) {
        GameObject* tpl = Load(name);
        ASSERT_NE(tpl, nullptr) << name;
        // The true argument takes in inactive children as well, so parts that start hidden, like
        // the cage's bars, are checked too.
        for (ModelRenderer* m : tpl->GetComponentsInChildren<ModelRenderer>(true)) {
            std::vector<ContentError> errors;
            auto model = Models::Get(m->model, ModelAge::Default, &errors);
            EXPECT_NE(model, nullptr) << name << ": " << m->model;
            for (const auto& e : errors) ADD_FAILURE() << e.ToString();
            // The null check above is an EXPECT, which lets the loop go on to the remaining
            // models, so this guard is needed before the model is read.
            if (model) {
                EXPECT_GT(model->triangleCount(), 0u) << m->model;
            }
        }
    }
}

TEST_F(ShippedPickupsTest, ThePickupsAreWiredToTheirParts) {
    GameObject* coinTpl = Load("Coin");
    ASSERT_NE(coinTpl, nullptr);
    auto* coin = coinTpl->GetComponent<Coin>();
    ASSERT_NE(coin, nullptr);
    EXPECT_GT(coin->coinValue, 0);
    ASSERT_TRUE(coin->PopupPFX);
    EXPECT_FALSE(coin->PopupPFX->looping);
    EXPECT_FALSE(coin->PopupPFX->bursts.empty()) << "a burst of sparkle on pickup";
    EXPECT_TRUE(coin->spinArt);
    auto* coinTrigger = coinTpl->GetComponent<Collider2D>();
    ASSERT_NE(coinTrigger, nullptr);
    EXPECT_TRUE(coinTrigger->isTrigger());
    EXPECT_NE(coinTpl->layer(), Layers::NameToLayer("Player")) << "bodies on Player pass through each other";

    GameObject* foodTpl = Load("Food");
    ASSERT_NE(foodTpl, nullptr);
    auto* food = foodTpl->GetComponent<Food>();
    ASSERT_NE(food, nullptr);
    ASSERT_EQ(food->artObjects.size(), 2u) << "one per food type";
    ASSERT_EQ(food->pfx.size(), 2u);
    // The enum value is the index into the list, so the order of artObjects in the template has to
    // follow FoodType; swapping two entries would show the wrong food without any content error.
    EXPECT_EQ(food->artObjects[static_cast<int>(FoodType::Steak)]->name(), "Steak");
    EXPECT_EQ(food->artObjects[static_cast<int>(FoodType::Apple)]->name(), "Apple");
    for (const auto& p : food->pfx) EXPECT_TRUE(p);

    GameObject* cageTpl = Load("Cage");
    ASSERT_NE(cageTpl, nullptr);
    auto* cage = cageTpl->GetComponent<RescueCage>();
    ASSERT_NE(cage, nullptr);
    EXPECT_TRUE(cage->characterLocator);
    ASSERT_TRUE(cage->cageArt);
    EXPECT_FALSE(cage->cageArt->activeSelf()) << "bars show once a character is in";
    EXPECT_TRUE(cageTpl->GetComponent<Collider2D>()->isTrigger());

    GameObject* fire = Load("Campfire");
    ASSERT_NE(fire, nullptr);
    bool flames = false;
    // One system that both loops and plays on awake is enough; others under the fire, such as a
    // one-off burst, may do neither.
    for (ParticleSystem* p : fire->GetComponentsInChildren<ParticleSystem>(true)) flames |= p->looping && p->playOnAwake;
    EXPECT_TRUE(flames);
}

TEST_F(ShippedPickupsTest, TheCatalogueListsEveryKindByNameAndMissingHazardsAreNoContentErrors) {
    GameObject* tpl = Load("ObstacleManager");
    ASSERT_NE(tpl, nullptr);
    auto* shipped = tpl->GetComponent<ObstacleManager>();
    ASSERT_NE(shipped, nullptr);
    // Fatal on purpose, since the loop below indexes the list up to kObstacleKinds.
    ASSERT_EQ(shipped->obstacles.size(), static_cast<size_t>(kObstacleKinds));
    for (int i = 0; i < kObstacleKinds; ++i) {
        const auto kind = static_cast<Obstacles>(i);
        // The random kind has no template of its own name and its slot holds the coin, so "@Coin"
        // is expected both there and at the plain Coin kind. Every other slot must be "@" plus the
        // kind's name, in enum order.
        const std::string want = kind == Obstacles::CoinFoodOrCageRandom ? "@Coin" : "@" + ObstacleName(kind);
        EXPECT_EQ(shipped->obstacles[static_cast<size_t>(i)], want) << ObstacleName(kind);
    }

    // A live copy resolves every kind: a template, or a warning for one not written yet.
    Scene live("catalogue");
    GameObject* copy = live.Instantiate(tpl);
    auto* manager = copy->GetComponent<ObstacleManager>();
    ASSERT_EQ(ObstacleManager::instance, manager);
    // Taken after the copy is made, so warnings logged while instantiating it stay out of the
    // count.
    const uint64_t before = LogSystem::LastSeq();
    content.ClearErrors();
    int found = 0;
    // Each kind is asked for exactly once, because the warning count below relies on one lookup
    // per kind.
    for (int i = 0; i < kObstacleKinds; ++i) found += manager->GetObstacle(i) != nullptr;
    EXPECT_TRUE(content.errors().empty());
    for (const auto& e : content.errors()) ADD_FAILURE() << e.ToString();
    // With 21 kinds and 18 templates found, for example, exactly 3 warnings are expected; a silent
    // miss or a stray warning breaks the match.
    EXPECT_EQ(static_cast<size_t>(kObstacleKinds - found), LogSystem::Since(before, LogLevel::Warning).size())
        << "one warning per kind without a template";
    // The count above would also balance if a pickup were missing and warned about, so the pickups
    // are required by name. Asking again comes after the count, where further log lines cannot
    // disturb it.
    for (Obstacles pickup : {Obstacles::Coin, Obstacles::Cage, Obstacles::Food, Obstacles::Campfire})
        EXPECT_NE(manager->GetObstacle(pickup), nullptr) << ObstacleName(pickup);
}

}  // namespace
}  // namespace tw::test
