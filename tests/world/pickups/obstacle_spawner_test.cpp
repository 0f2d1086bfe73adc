// Obstacle spawning: the random pickup decision, placing from the pool under the spawner, one
// obstacle per spawner until the kit gives it back, cages on the ground below, environment art,
// the hazards' set-up, a missing template, trigger spawners and the single catalogue.
#include <gtest/gtest.h>

#include "hazards/falling_rock.h"
#include "hazards/jumping_enemy.h"
#include "hazards/jungle_rolling_rock.h"
#include "hazards/waypoint_nav.h"
#include "pickups_fixture.h"
#include "platform/physics/physics2d.h"
#include "util/bezier_curve.h"
#include "world/ground_spawner.h"
#include "world/kit.h"
#include "world/obstacle_spawner.h"
#include "world/obstacle_trigger_spawner.h"

namespace tw::test {
namespace {

// The tests call the spawners' methods directly instead of waiting for a kit to do so, which lets
// them set the static game state just before the decision is made.
class ObstacleSpawnerTest : public PickupsFixture {
protected:
    void SetUp() override {
        PickupsFixture::SetUp();
        GroundSpawner::CanSpawnCage = true;  // as every course Init leaves it
    }
    void TearDown() override {
        // The flag is static and would outlive the test, so it is switched off again for whatever
        // runs next.
        GroundSpawner::CanSpawnCage = false;
        PickupsFixture::TearDown();
    }
    // The position is in world space even when a parent is given. The kind is set after the
    // component is added, so a spawner must not be asked to place anything before this returns.
    ObstacleSpawner* Spawner(Obstacles kind, Vector2 at = {10, 3}, Transform* parent = nullptr) {
        GameObject* g = scene->CreateGameObject("Spawner", parent ? parent : course->transform());
        g->transform()->SetPosition({at.x, at.y, 0});
        auto* s = g->AddComponent<ObstacleSpawner>();
        s->obstacle = kind;
        return s;
    }
    // A missing obstacle turns into a readable name, so a failed comparison prints "none" instead
    // of crashing on a null pointer.
    static std::string NameOf(GameObject* g) { return g ? g->name() : "none"; }
};

// The fields up to food are the inputs; placed and cageFlagAfter are the expected outcome. The
// name becomes part of the test's name.
struct RandomCase {
    const char* name;
    bool tutorialPlayed;
    bool sanctuaryCage, canSpawnCage, cageAlready;
    GameStates state;
    bool food;
    const char* placed;
    bool cageFlagAfter;
};

class RandomPickupTest : public ObstacleSpawnerTest, public ::testing::WithParamInterface<RandomCase> {};

TEST_P(RandomPickupTest, ResolvesToCageFoodOrCoin) {
    const RandomCase& c = GetParam();
    BuildRound();
    BuildManager();
    // The inputs are written after the round is built, because building it loads a game and could
    // overwrite them.
    StoredKeys::WriteFlag(StoredKeys::FtueLevelPlayed, c.tutorialPlayed);
    pickupSanctuary.cage = c.sanctuaryCage;
    pickupSanctuary.food = c.food;
    GroundSpawner::CanSpawnCage = c.canSpawnCage;
    GameController::CageSpawnedThisRound = c.cageAlready;
    GameController::currentState = c.state;
    ObstacleSpawner* s = Spawner(Obstacles::CoinFoodOrCageRandom);

    s->SpawnObjectIfNotTrigger();
    ASSERT_TRUE(s->randomSelection.has_value());
    // Two separate checks: the recorded decision, and the object that the catalogue delivered for
    // it. A wrong catalogue entry would fail the second while the first still passes.
    EXPECT_EQ(ObstacleName(*s->randomSelection), c.placed);
    EXPECT_EQ(NameOf(s->currentObstacle.get()), c.placed);
    EXPECT_EQ(GameController::CageSpawnedThisRound, c.cageFlagAfter);
    if (!c.tutorialPlayed) {
        EXPECT_EQ(pickupSanctuary.cageQuestions, 0) << "before the tutorial is done the sanctuary is not asked";
        EXPECT_EQ(pickupSanctuary.foodQuestions, 0);
    }
}

// Before the tutorial is done the result is a cage whatever else is set. Afterwards a cage needs
// the sanctuary's yes, cages switched on, no cage yet this round and the PLAYING state; the last
// four rows each break one of these. A refused cage falls to food if the sanctuary wants it, else
// to a coin: OneCagePerRound has food true and gives Food, with the round's flag staying true.
INSTANTIATE_TEST_SUITE_P(
    Rules, RandomPickupTest,
    ::testing::Values(
        RandomCase{"FreshInstallGivesACage", false, false, false, false, GameStates::SOR, true, "Cage", true},
        RandomCase{"TutorialKitCagesEvenAfterOne", false, false, false, true, GameStates::SOR, false, "Cage", true},
        RandomCase{"AllFourConditionsGiveACage", true, true, true, false, GameStates::PLAYING, true, "Cage", true},
        RandomCase{"SanctuarySaysNoGivesFood", true, false, true, false, GameStates::PLAYING, true, "Food", false},
        RandomCase{"CagesSwitchedOffGivesACoin", true, true, false, false, GameStates::PLAYING, false, "Coin", false},
        RandomCase{"OneCagePerRound", true, true, true, true, GameStates::PLAYING, true, "Food", true},
        RandomCase{"NotPlayingYetGivesACoin", true, true, true, false, GameStates::SOR, false, "Coin", false}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(ObstacleSpawnerTest, AfterTheTutorialOnlyOneRandomPickupPerRoundBecomesACage) {
    BuildRound();
    BuildManager();
    StoredKeys::WriteFlag(StoredKeys::FtueLevelPlayed, true);
    pickupSanctuary.cage = true;
    pickupSanctuary.food = false;
    GameController::currentState = GameStates::PLAYING;
    ObstacleSpawner* first = Spawner(Obstacles::CoinFoodOrCageRandom, {10, 3});
    ObstacleSpawner* second = Spawner(Obstacles::CoinFoodOrCageRandom, {20, 3});
    // The order matters: the first call takes the cage and sets CageSpawnedThisRound, so the
    // second is refused one although the sanctuary still says yes. With food false it ends as a
    // coin.
    first->SpawnObjectIfNotTrigger();
    second->SpawnObjectIfNotTrigger();
    EXPECT_EQ(NameOf(first->currentObstacle.get()), "Cage");
    EXPECT_EQ(NameOf(second->currentObstacle.get()), "Coin");
}

TEST_F(ObstacleSpawnerTest, PlacesAPooledCopyUnderItselfAndOnlyOneUntilItIsGivenBack) {
    BuildRound();
    BuildManager();
    ObstacleSpawner* s = Spawner(Obstacles::Snake);
    // A scaled spawner tells local from world values: the copy must have local scale 1 and so
    // appear twice its size. Setting its world scale to 1 would leave a local scale of 0.5 and
    // fail.
    s->transform()->SetLocalScale({2, 2, 2});
    s->SpawnObjectIfNotTrigger();
    GameObject* snake = s->currentObstacle.get();
    ASSERT_NE(snake, nullptr);
    EXPECT_EQ(snake->name(), "Snake");
    EXPECT_EQ(snake->transform()->parent(), s->transform());
    EXPECT_EQ(snake->transform()->localPosition(), ObstacleSpawner::Zero);
    EXPECT_EQ(snake->transform()->localScale(), ObstacleSpawner::One);
    EXPECT_TRUE(snake->activeInHierarchy());

    s->SpawnObjectIfNotTrigger();  // a kit activated again without a deactivation
    EXPECT_EQ(s->currentObstacle.get(), snake);
    EXPECT_EQ(s->transform()->childCount(), 1);

    // GetCurrentObstacle hands the obstacle over and clears the spawner's link in one go. From
    // then on the caller must see to its return to the pool, as the spawner no longer knows it.
    EXPECT_EQ(s->GetCurrentObstacle(), snake);
    EXPECT_FALSE(s->currentObstacle);
    EXPECT_EQ(s->GetCurrentObstacle(), nullptr) << "given up once, it is forgotten";
}

TEST_F(ObstacleSpawnerTest, ASpawnerWaitingForATriggerPlacesNothingOnActivation) {
    BuildRound();
    BuildManager();
    ObstacleSpawner* s = Spawner(Obstacles::CoinFoodOrCageRandom);
    s->spawnFromTrigger = true;
    // A decision left over from an earlier activation, planted by hand. It must be cleared even
    // though this activation places nothing, or an old choice would linger.
    s->randomSelection = Obstacles::Food;
    s->SpawnObjectIfNotTrigger();
    EXPECT_FALSE(s->randomSelection.has_value());
    EXPECT_FALSE(s->currentObstacle);
}

// Over nothing (or over ground not yet in the physics world) the cage stays at its slot: at the
// world's origin, where the runner starts, it would open the moment the run is laid.
TEST_F(ObstacleSpawnerTest, ACageStandsOnTheGroundBelowTheSpawnerOrAtItsSlot) {
    BuildRound();
    BuildManager();
    Ground({10, -2}, {6, 2});  // top at y = -1
    GameObject* wall = Stranger("Default");
    // The box covers y from -0.5 to 0.5, between the spawner at 3 and the ground's top at -1. A
    // ray that stopped at it would put the cage at 0.5.
    wall->transform()->SetPosition({10, 0, 0});  // not ground: the ray passes it
    ObstacleSpawner* overGround = Spawner(Obstacles::Cage, {10, 3});
    ObstacleSpawner* overNothing = Spawner(Obstacles::Cage, {40, 3});
    // No frame runs between creating the ground and casting the ray, so the new positions are
    // pushed into the physics world by hand.
    Physics2D::SyncTransforms();
    overGround->SpawnObject();
    overNothing->SpawnObject();
    ASSERT_TRUE(overGround->currentObstacle && overNothing->currentObstacle);
    const Vector3 onGround = overGround->currentObstacle->transform()->position();
    EXPECT_NEAR(onGround.x, 10.0f, 1e-3f);
    EXPECT_NEAR(onGround.y, -1.0f, 1e-3f);
    // The ground spans x from 7 to 13, so there is nothing below x = 40 and the cage keeps the
    // spawner's own position.
    EXPECT_EQ(overNothing->currentObstacle->transform()->position(), Vector3(40, 3, 0));
    // The fixture resets the index to -1 and the fake sanctuary answers 1, so this value shows
    // that the answer was stored.
    EXPECT_EQ(RescueCage::GameSkinIndex, 1);
    EXPECT_EQ(pickupSanctuary.spawned.size(), 2u) << "each cage is set up";
}

TEST_F(ObstacleSpawnerTest, TheCopyWearsTheArtAndPlatformsOfTheEnvironment) {
    BuildRound();
    BuildManager();
    // Set before placing, because the art is chosen when the copy is placed.
    GameController::CurrentEnvironment = Environments::JUNGLE;
    ObstacleSpawner* s = Spawner(Obstacles::Porcupine);
    s->SpawnObject();
    Transform* t = s->currentObstacle->transform();
    auto shown = [&](const char* path) { return t->Find(path)->gameObject()->activeSelf(); };
    EXPECT_FALSE(shown("Savannah"));
    EXPECT_TRUE(shown("Jungle"));
    EXPECT_FALSE(shown("Arctic"));
    EXPECT_TRUE(shown("Both")) << "the jungle list comes after the savannah list";
    EXPECT_FALSE(shown("Sand"));
    EXPECT_FALSE(shown("Ice"));
    EXPECT_TRUE(shown("Leaves"));
    // Quills has a switcher of its own in the template. Had it run, it would have picked among its
    // three meshes; all three still showing proves that it was left out.
    EXPECT_TRUE(shown("Quills/A") && shown("Quills/B") && shown("Quills/C")) << "only the root's switchers run";
}

TEST_F(ObstacleSpawnerTest, WithNoEnvironmentThePlatformSwitchersAreLeftAlone) {
    BuildRound();
    BuildManager();
    GameController::CurrentEnvironment = Environments::NONE;
    ObstacleSpawner* s = Spawner(Obstacles::Porcupine);
    s->SpawnObject();
    Transform* t = s->currentObstacle->transform();
    // All three meshes are active in the template, so finding them all active means that no
    // switcher touched them.
    EXPECT_TRUE(t->Find("Sand")->gameObject()->activeSelf());
    EXPECT_TRUE(t->Find("Ice")->gameObject()->activeSelf());
    EXPECT_TRUE(t->Find("Leaves")->gameObject()->activeSelf());
    EXPECT_FALSE(t->Find("Savannah")->gameObject()->activeSelf()) << "the art still follows the environment";
}

TEST_F(ObstacleSpawnerTest, HazardsGetTheSpawnersValues) {
    BuildRound();
    BuildManager();
    // The components go onto the templates before anything is placed, so the copies made from them
    // carry them too. The content is rebuilt for every test, so these changes do not reach other
    // tests.
    Template("JumpingFish")->transform()->Find("Fish")->gameObject()->AddComponent<JumpingEnemy>();
    Template("Porcupine")->AddComponent<WaypointNav>();
    Template("RollingRock")->AddComponent<JungleRollingRock>()->timeToTraverse = 6.5f;
    Template("FallingRock")->transform()->Find("Rock")->gameObject()->AddComponent<FallingRock>();

    ObstacleSpawner* fish = Spawner(Obstacles::JumpingFish);
    fish->jumpInterval = 2.5f;
    fish->initialJumpTimeOffset = 0.75f;
    fish->SpawnObject();
    // The true argument includes inactive children. The Fish child is inactive in its template,
    // and a search without it would find nothing.
    auto* jumper = fish->currentObstacle->GetComponentInChildren<JumpingEnemy>(true);
    ASSERT_NE(jumper, nullptr);
    EXPECT_FLOAT_EQ(jumper->jumpInterval, 2.5f) << "inactive enemies are set up too";
    EXPECT_FLOAT_EQ(jumper->initialJumpTimeOffset, 0.75f);

    ObstacleSpawner* porcupine = Spawner(Obstacles::Porcupine, {20, 3});
    porcupine->waypointOne = {-2, 0, 0};
    porcupine->waypointTwo = {3, 0, 0};
    porcupine->SpawnObject();
    auto* nav = porcupine->currentObstacle->GetComponent<WaypointNav>();
    ASSERT_NE(nav, nullptr);
    // The whole list is compared, so the order, first waypoint one and then two, and the length
    // are both fixed; an extra point left from the template would fail.
    EXPECT_EQ(nav->targetPositions, (std::vector<Vector3>{{-2, 0, 0}, {3, 0, 0}}));

    GameObject* path = scene->CreateGameObject("Path", course->transform());
    auto* curve = path->AddComponent<BezierCurve>();
    ObstacleSpawner* boulder = Spawner(Obstacles::RollingRock, {30, 3});
    // The curve is an object in the scene, which a template cannot refer to, so the spawner has to
    // pass it to the copy.
    boulder->curve = curve;
    boulder->SpawnObject();
    auto* rock = boulder->currentObstacle->GetComponent<JungleRollingRock>();
    ASSERT_NE(rock, nullptr);
    EXPECT_EQ(rock->curve.get(), curve);
    // The template's timeToTraverse of 6.5 has to end up in timeTracker, so the rock starts with
    // its full time.
    EXPECT_FLOAT_EQ(rock->timeTracker, 6.5f);

    ObstacleSpawner* faller = Spawner(Obstacles::FallingRock, {40, 3});
    faller->SpawnObject();
    auto* falling = faller->currentObstacle->GetComponentInChildren<FallingRock>(true);
    ASSERT_NE(falling, nullptr);
    // Compared with the component's own fallTime instead of a number, so the check holds if the
    // default changes.
    EXPECT_FLOAT_EQ(falling->timeTracker, falling->fallTime) << "reset on placing";
}

TEST_F(ObstacleSpawnerTest, AMissingTemplateIsLoggedOnceByNameAndNothingIsPlaced) {
    BuildRound();
    BuildManager();
    // Starts from an empty list, so the check below sees just the errors that placing adds.
    content->ClearErrors();
    ObstacleSpawner* first = Spawner(Obstacles::HangingSnake, {10, 3});
    ObstacleSpawner* second = Spawner(Obstacles::HangingSnake, {20, 3});
    // Three attempts from two spawners: the single expected line shows that the warning is kept to
    // one per missing kind, not one per call or per spawner.
    first->SpawnObjectIfNotTrigger();
    first->SpawnObjectIfNotTrigger();
    second->SpawnObjectIfNotTrigger();
    EXPECT_FALSE(first->currentObstacle);
    EXPECT_FALSE(second->currentObstacle);
    EXPECT_EQ(first->transform()->childCount(), 0);
    EXPECT_EQ(LinesContaining("HangingSnake"), 1) << ::testing::PrintToString(Warnings());
    EXPECT_TRUE(content->errors().empty()) << "a missing hazard is no content error, so scenes still load";

    // The rest of the catalogue still works.
    ObstacleSpawner* snake = Spawner(Obstacles::Snake, {30, 3});
    snake->SpawnObject();
    EXPECT_TRUE(snake->currentObstacle);
}

TEST_F(ObstacleSpawnerTest, WithoutACatalogueNothingIsPlaced) {
    // BuildManager is left out on purpose, so there is no catalogue to ask. The two calls below
    // cover both ways of placing and must share one warning.
    BuildRound();
    ObstacleSpawner* s = Spawner(Obstacles::Snake);
    s->SpawnObject();
    s->SpawnObjectIfNotTrigger();
    EXPECT_FALSE(s->currentObstacle);
    EXPECT_EQ(LinesContaining("no ObstacleManager"), 1);
}

TEST_F(ObstacleSpawnerTest, ASecondCatalogueIsRefusedAndTheFirstStays) {
    BuildRound();
    ObstacleManager* first = BuildManager();
    ASSERT_EQ(ObstacleManager::instance, first);
    GameObject* other = scene->CreateGameObject("OtherManager");
    other->AddComponent<ObstacleManager>();
    // The refused component goes away through the destroy queue, so the queue is emptied before
    // looking for it. Its object stays; just the component is removed.
    scene->FlushDestroyed();
    EXPECT_EQ(ObstacleManager::instance, first);
    EXPECT_EQ(other->GetComponent<ObstacleManager>(), nullptr);
    int refusals = 0;
    // Matches the full text at error level and adds the comparison's true or false as 1 or 0.
    for (const auto& l : LogSystem::Since(logStart, LogLevel::Error))
        refusals += l.text == "Trying to create multiple instances of ObstacleManager";
    EXPECT_EQ(refusals, 1);
}

// A kit as content makes one: a root with the Kit, a spawner and a trigger zone that fires a
// second spawner.
class KitObstaclesTest : public ObstacleSpawnerTest {
protected:
    void BuildKit() {
        BuildRound();
        BuildManager();
        GameObject* root = scene->CreateGameObject("Kit", course->transform());
        root->SetActive(false);  // built inactive, as a template copy is, then switched on
        onActivation = Spawner(Obstacles::Snake, {10, 3}, root->transform());
        onTrigger = Spawner(Obstacles::Coin, {20, 3}, root->transform());
        // Keeps this spawner out of the kit's activation, so whatever it places must come from the
        // zone.
        onTrigger->spawnFromTrigger = true;
        GameObject* zoneObject = scene->CreateGameObject("Zone", root->transform());
        zoneObject->transform()->SetPosition({15, 0, 0});
        auto* box = zoneObject->AddComponent<BoxCollider2D>();
        // With its centre at (15, 0) the zone covers x from 14 to 16 and y from -2 to 2. Bodies
        // moved to (15, 0) are inside it, and those parked at -10 or -20 are well clear.
        box->SetSize({2, 4});
        box->SetIsTrigger(true);
        zone = zoneObject->AddComponent<ObstacleTriggerSpawner>();
        zone->obstacleSpawners = {onTrigger};
        // Added last, when the spawners and the zone are already below the root, and before the
        // activation that makes it place its obstacles.
        kit = root->AddComponent<Kit>();
        root->SetActive(true);
        // One frame lets physics take in the zone before a test moves a body into it.
        Steps();
    }
    Kit* kit = nullptr;
    ObstacleSpawner *onActivation = nullptr, *onTrigger = nullptr;
    ObstacleTriggerSpawner* zone = nullptr;
};

TEST_F(KitObstaclesTest, ObstaclesGoBackToTheirPoolWhenTheKitIsDeactivated) {
    BuildKit();
    Ref<GameObject> snake = onActivation->currentObstacle;
    ASSERT_TRUE(snake);
    EXPECT_FALSE(onTrigger->currentObstacle);

    // No frame runs before the checks, so the obstacles must go back during the deactivation
    // itself, not at some later update.
    kit->gameObject()->SetActive(false);
    EXPECT_FALSE(onActivation->currentObstacle);
    ASSERT_TRUE(snake) << "pooled, not destroyed";
    EXPECT_FALSE(snake->activeSelf());
    EXPECT_EQ(PoolManager::stacks().at("Snake").Count(), 1);

    kit->gameObject()->SetActive(true);
    // The pool held one snake, so reuse must give the very same object; a different one would mean
    // a new copy was made.
    EXPECT_EQ(onActivation->currentObstacle.get(), snake.get()) << "the next activation reuses the pooled copy";
    EXPECT_TRUE(snake->activeInHierarchy());
    EXPECT_EQ(PoolManager::stacks().at("Snake").Count(), 0);
}

TEST_F(KitObstaclesTest, ATriggerSpawnerFiresOncePerActivationForPlayerBodiesOnly) {
    BuildKit();
    // A body with a collider and a rigidbody really does enter the zone; it is turned away because
    // it is not a player.
    MoveTo(Stranger("Default"), {15, 0});
    EXPECT_FALSE(zone->triggered);
    EXPECT_FALSE(onTrigger->currentObstacle);

    MoveTo(runner.object, {15, 0});
    EXPECT_TRUE(zone->triggered);
    Ref<GameObject> coin = onTrigger->currentObstacle;
    ASSERT_TRUE(coin);
    EXPECT_EQ(coin->name(), "Coin");

    // Leaving and coming back, or the other body walking in, fires nothing more.
    MoveTo(runner.object, {-10, 0});
    // Makes the spawner forget its coin, so that currentObstacle is empty and any second firing
    // would show by filling it. The test's own Ref keeps hold of the coin.
    onTrigger->GetCurrentObstacle();
    // The rescue body is inactive in a normal round and would not touch the zone until it is
    // shown.
    ShowRescueBody();
    MoveTo(rescue.object, {15, 0});
    MoveTo(runner.object, {15, 0});
    EXPECT_FALSE(onTrigger->currentObstacle);
    // Both bodies leave before the kit is re-armed, so the runner's next visit is a fresh entry
    // and nobody is standing in the zone when it wakes.
    MoveTo(runner.object, {-10, 0});
    MoveTo(rescue.object, {-20, 0});
    // Returned by hand, because the spawner has forgotten this coin and the kit can no longer get
    // it back through it.
    PoolManager::Recycle(coin.get());

    // The kit's deactivation re-arms it.
    kit->gameObject()->SetActive(false);
    EXPECT_FALSE(zone->triggered);
    kit->gameObject()->SetActive(true);
    Steps();
    MoveTo(runner.object, {15, 0});
    EXPECT_TRUE(onTrigger->currentObstacle);
}

TEST_F(KitObstaclesTest, AFiredRandomSpawnerUsesItsOwnKind) {
    BuildKit();
    // Changed after the kit is active, so no random decision has been made for this spawner when
    // the zone fires it.
    onTrigger->obstacle = Obstacles::CoinFoodOrCageRandom;
    StoredKeys::WriteFlag(StoredKeys::FtueLevelPlayed, false);  // activation would choose a cage
    MoveTo(runner.object, {15, 0});
    // The trigger path skips the random decision and looks the spawner's kind up directly. The
    // catalogue lists the coin under the random kind as well, so a coin comes out, and the cage
    // flag stays false because no cage was chosen.
    ASSERT_TRUE(onTrigger->currentObstacle);
    EXPECT_EQ(onTrigger->currentObstacle->name(), "Coin") << "the catalogue's entry for the random kind";
    EXPECT_FALSE(GameController::CageSpawnedThisRound);
}

}  // namespace
}  // namespace tw::test
