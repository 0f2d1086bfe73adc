// Kits on activation and deactivation, platform switchers, the scored platforms' distance
// clean-up, and the course in the harness "state" answer.
#include <gtest/gtest.h>

#include <map>
#include <set>

#include "platform/automation/harness.h"
#include "platform/content/content.h"
#include "platform/physics/box_collider2d.h"
#include "platform/render/camera.h"
#include "support/temp_dir.h"
#include "world/course/course_fixture.h"
#include "world/ground_scorer.h"
#include "world/obstacle_manager.h"
#include "world/obstacle_spawner.h"
#include "world/obstacle_trigger_spawner.h"
#include "world/platform_distance_deleter.h"
#include "world/platform_switcher.h"
#include "world/register_world_course.h"

namespace tw::test {
namespace {

// ---- platform switchers -------------------------------------------------------------------------

struct SwitchCase {
    Environments environment;
    bool shared, arcticOnly;  // [shared, arcticOnly, shared]: savannah and jungle share an object
};

class PlatformSwitcherTest : public ::testing::TestWithParam<SwitchCase> {
protected:
    // The current environment is static and outlives the test's scene, so it goes back to NONE
    // here; otherwise the next test in the process would start with this case's environment.
    void TearDown() override { GameController::CurrentEnvironment = Environments::NONE; }
    Scene scene;
};

// Entries stand in the order savannah, arctic, jungle, and one object fills the first and the
// last. Setting each entry on or off in turn would go wrong for SAVANNAH: entry 0 shows the shared
// object, then entry 2 hides it again. An object has to show if any of its entries matches.
TEST_P(PlatformSwitcherTest, AnObjectListedTwiceShowsInBothOfItsEnvironments) {
    const SwitchCase& c = GetParam();
    GameObject* root = scene.CreateGameObject("Platform");
    auto* switcher = root->AddComponent<PlatformSwitcher>();
    GameObject* shared = scene.CreateGameObject("Shared", root->transform());
    GameObject* arctic = scene.CreateGameObject("Ice", root->transform());
    switcher->meshes = {shared, arctic, shared};

    switcher->Switch(c.environment);
    EXPECT_EQ(shared->activeSelf(), c.shared);
    EXPECT_EQ(arctic->activeSelf(), c.arcticOnly);

    // The no-argument form follows the round's environment.
    shared->SetActive(!c.shared);
    // Both objects now stand in the opposite of their expected state, so the checks after the
    // second switch cannot pass on what the first one left behind.
    arctic->SetActive(!c.arcticOnly);
    GameController::CurrentEnvironment = c.environment;
    switcher->Switch();
    EXPECT_EQ(shared->activeSelf(), c.shared);
    EXPECT_EQ(arctic->activeSelf(), c.arcticOnly);
}

INSTANTIATE_TEST_SUITE_P(Environments, PlatformSwitcherTest,
                         ::testing::Values(SwitchCase{Environments::SAVANNAH, true, false},
                                           SwitchCase{Environments::ARCTIC, false, true},
                                           SwitchCase{Environments::JUNGLE, true, false},
                                           SwitchCase{Environments::NONE, false, false}));

TEST(PlatformSwitcherEntries, OneObjectPerEnvironmentAndEmptyEntriesAreSkipped) {
    Scene scene;
    GameObject* root = scene.CreateGameObject("Platform");
    auto* switcher = root->AddComponent<PlatformSwitcher>();
    GameObject* s = scene.CreateGameObject("S", root->transform());
    GameObject* j = scene.CreateGameObject("J", root->transform());
    // The arctic entry is empty: switching to ARCTIC must step over it and still hide the other
    // two, and the JUNGLE switch shows that the entry after it keeps its index.
    switcher->meshes = {s, nullptr, j};
    switcher->Switch(Environments::ARCTIC);
    EXPECT_FALSE(s->activeSelf());
    EXPECT_FALSE(j->activeSelf());
    switcher->Switch(Environments::JUNGLE);
    EXPECT_FALSE(s->activeSelf());
    EXPECT_TRUE(j->activeSelf());
    // One object fills every entry, so it has to show in each of the three environments. It is
    // hidden before each switch, since an object left on from the pass before would satisfy the
    // check by itself.
    switcher->meshes = {s, s, s};
    for (Environments e : {Environments::SAVANNAH, Environments::ARCTIC, Environments::JUNGLE}) {
        s->SetActive(false);
        switcher->Switch(e);
        EXPECT_TRUE(s->activeSelf());
    }
}

// ---- kits ---------------------------------------------------------------------------------------

class KitTest : public CourseFixture {
protected:
    // The template is on disk before Content is opened on the directory, and the scene is current
    // before anything is put in it. The manager's list is indexed by obstacle kind, so the Snake
    // spawners in these tests place copies of Marker.
    void SetUp() override {
        CourseFixture::SetUp();
        dir.Write("content/templates/Marker.json", R"({"name": "Marker"})");
        content = std::make_unique<Content>(dir.path());
        scene = std::make_unique<Scene>("kit");
        scene->MakeCurrent();
        GameObject* manager = scene->CreateGameObject("Obstacles");
        manager->AddComponent<ObstacleManager>()->obstacles = {"Marker"};  // index 0: Snake
    }
    void TearDown() override {
        CourseFixture::TearDown();
        content.reset();
    }

    // A kit: art for each environment, a spawner, a trigger spawner, and a second spawner on a
    // part that is hidden when the kit is made.
    GameObject* MakeKit() {
        // The root stays suspended while parts and fields are filled in, so the kit comes alive in
        // FinishConstruction with its tree complete. Were it live from the start, it would be
        // activated before it had any children to collect.
        GameObject* root = scene->CreateSuspended("Kit");
        root->AddComponent<Kit>();
        GameObject* art = scene->CreateGameObject("Art", root->transform());
        auto* sw = art->AddComponent<PlatformSwitcher>();
        savannah = scene->CreateGameObject("Savannah", art->transform());
        arctic = scene->CreateGameObject("Arctic", art->transform());
        jungle = scene->CreateGameObject("Jungle", art->transform());
        sw->meshes = {savannah, arctic, jungle};
        GameObject* s = scene->CreateGameObject("Spawner", root->transform());
        s->transform()->SetLocalPosition({3, 1, 0});
        spawner = s->AddComponent<ObstacleSpawner>();
        spawner->obstacle = Obstacles::Snake;
        GameObject* t = scene->CreateGameObject("Trigger", root->transform());
        trigger = t->AddComponent<ObstacleTriggerSpawner>();
        GameObject* hidden = scene->CreateGameObject("Hidden", root->transform());
        // Hidden before FinishConstruction, so the kit gathers its spawners while this one is
        // inactive and leaves it out of its list.
        hidden->SetActive(false);
        hiddenSpawner = hidden->AddComponent<ObstacleSpawner>();
        hiddenSpawner->obstacle = Obstacles::Snake;
        scene->FinishConstruction(root);
        return root;
    }

    TempDir dir;
    std::unique_ptr<Content> content;
    GameObject *savannah = nullptr, *arctic = nullptr, *jungle = nullptr;
    // This spawner hides the course fixture's member of the same name, which is the GroundSpawner.
    // Tests on this fixture that lay a course therefore keep the pointer that Build returns.
    ObstacleSpawner *spawner = nullptr, *hiddenSpawner = nullptr;
    ObstacleTriggerSpawner* trigger = nullptr;
};

TEST_F(KitTest, AKitActivatedTwicePlacesItsObstaclesAndItsArtEachTimeAndGivesThemBackBetween) {
    GameController::CurrentEnvironment = Environments::SAVANNAH;
    GameObject* root = MakeKit();
    Kit* kit = root->GetComponent<Kit>();
    ASSERT_EQ(kit->platformSwitchers.size(), 1u);
    ASSERT_EQ(kit->obstacleSpawners.size(), 1u) << "the spawner hidden at creation is not the kit's";
    ASSERT_EQ(kit->obstacleTriggerSpawners.size(), 1u);

    GameObject* first = spawner->currentObstacle.get();
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->name(), "Marker");
    EXPECT_EQ(first->transform()->parent(), spawner->transform());
    EXPECT_TRUE(savannah->activeSelf());
    EXPECT_FALSE(arctic->activeSelf());
    EXPECT_FALSE(jungle->activeSelf());

    trigger->triggered = true;
    // Deactivating the kit gives the obstacle back: the spawner's reference empties, while the
    // object itself survives, hidden, as the one entry on the Marker stack.
    root->SetActive(false);
    EXPECT_FALSE(spawner->currentObstacle);
    EXPECT_FALSE(first->activeSelf());
    EXPECT_EQ(PoolManager::stacks()["Marker"].Count(), 1);
    EXPECT_FALSE(trigger->triggered) << "re-armed for the next activation";

    // Reused somewhere else, in another environment: the pooled obstacle comes back.
    GameController::CurrentEnvironment = Environments::ARCTIC;
    root->transform()->SetPosition({40, 2, 0});
    // The kit is moved before it is activated, so the obstacle is placed at the new spot: 40 plus
    // the spawner's local 3 is 43. The same pointer coming back, with the stack empty again, shows
    // that a pooled object was taken and no copy made.
    root->SetActive(true);
    EXPECT_EQ(spawner->currentObstacle.get(), first);
    EXPECT_TRUE(first->activeSelf());
    EXPECT_FLOAT_EQ(first->transform()->position().x, 43.0f);
    EXPECT_EQ(PoolManager::stacks()["Marker"].Count(), 0);
    EXPECT_FALSE(savannah->activeSelf());
    EXPECT_TRUE(arctic->activeSelf());
    EXPECT_FALSE(hiddenSpawner->currentObstacle);
}

// The kit stays active throughout, so the change of art can only come from SwitchPlatforms. NONE
// is the one target that hides all three parts; any other would leave one showing.
TEST_F(KitTest, SwitchPlatformsAppliesTheRoundsEnvironmentToEverySwitcher) {
    GameController::CurrentEnvironment = Environments::JUNGLE;
    GameObject* root = MakeKit();
    EXPECT_TRUE(jungle->activeSelf());
    GameController::CurrentEnvironment = Environments::NONE;
    root->GetComponent<Kit>()->SwitchPlatforms();
    EXPECT_FALSE(savannah->activeSelf());
    EXPECT_FALSE(arctic->activeSelf());
    EXPECT_FALSE(jungle->activeSelf());
}

// The obstacle is destroyed while its spawner still has it out. On deactivation the kit must
// notice that it is gone and push nothing, or a dead entry would wait on the stack for a later
// activation.
TEST_F(KitTest, AnObstacleDestroyedWhileItsKitWasOutIsNotReturned) {
    GameObject* root = MakeKit();
    GameObject* first = spawner->currentObstacle.get();
    ASSERT_NE(first, nullptr);
    scene->DestroyImmediate(first);
    const uint64_t before = LogSystem::LastSeq();
    root->SetActive(false);
    EXPECT_TRUE(LogSystem::Since(before, LogLevel::Warning).empty());
    EXPECT_EQ(PoolManager::stacks()["Marker"].Count(), 0);
}

// ---- the distance clean-up of scored platforms --------------------------------------------------

class PlatformDistanceDeleterTest : public CourseFixture {
protected:
    // Sets the numbers the tests rely on: the wrapper at the origin, a plank 2 wide at x 10, and a
    // tagged camera. The camera exists before the first frame because the clean-up added during
    // that frame picks it up.
    void SetUp() override {
        CourseFixture::SetUp();
        scene = std::make_unique<Scene>("deleter");
        scene->MakeCurrent();
        cam = scene->CreateGameObject("Camera");
        cam->SetTag("MainCamera");
        cam->AddComponent<Camera>();
        wrapper = scene->CreateGameObject("Scored");
        GameObject* plank = scene->CreateGameObject("Plank", wrapper->transform());
        plank->transform()->SetLocalPosition({10, 0, 0});
        plank->AddComponent<BoxCollider2D>()->SetSize({2, 1});
        plank->AddComponent<GroundScorer>();
        scene->Frame(1.0f / 60.0f);  // the scorer measures itself and adds the clean-up
        deleter = plank->GetComponent<PlatformDistanceDeleter>();
    }
    void Frames(int n) {
        for (int i = 0; i < n; ++i) scene->Frame(1.0f / 60.0f);
    }
    GameObject *cam = nullptr, *wrapper = nullptr;
    PlatformDistanceDeleter* deleter = nullptr;
};

TEST_F(PlatformDistanceDeleterTest, TheScorerCleansUpOnceTheCameraIsThreeWidthsPastThePlatform) {
    ASSERT_NE(deleter, nullptr);
    EXPECT_EQ(deleter->cameraObj.get(), cam);
    ASSERT_TRUE(deleter->scorer);
    EXPECT_FLOAT_EQ(deleter->scorer->xSize, 2.0f);
    EXPECT_FLOAT_EQ(deleter->checkTimer, 1.0f);

    cam->transform()->SetPosition({15.9f, 0, 0});  // 10 + 3 x 2 = 16 is the line
    // 150 frames are 2.5 seconds, time for at least two of the one-second checks, so the platform
    // is kept because of the distance and not because no check was due.
    Frames(150);
    // A Ref turns empty when its object is destroyed, while the raw wrapper pointer would dangle.
    // Further down it tells a hidden wrapper from a destroyed one.
    Ref<GameObject> kept = wrapper;
    EXPECT_TRUE(kept) << "not yet past";

    cam->transform()->SetPosition({16.1f, 0, 0});
    Frames(65);  // the next check comes within a second
    // Carries out pending destruction first; a wrapper merely queued for deletion would still look
    // alive to the next check.
    scene->FlushDestroyed();
    ASSERT_TRUE(kept);
    EXPECT_FALSE(wrapper->activeSelf()) << "the platform's parent is hidden";
}

TEST_F(PlatformDistanceDeleterTest, WithoutACameraNothingIsCleanedUp) {
    ASSERT_NE(deleter, nullptr);
    // Clearing the reference and destroying the tagged object closes both ways to a camera. The
    // clean-up then runs for 2.5 seconds with no position to compare against and has to leave the
    // platform alone.
    deleter->cameraObj = nullptr;
    scene->DestroyImmediate(cam);
    Frames(150);
    EXPECT_TRUE(wrapper->activeSelf());
}

// Walks the hierarchy with an explicit stack and does not look at active flags, so hidden copies
// waiting in a pool count as well as those in use.
int CountNamed(const Scene& scene, const std::string& name) {
    int n = 0;
    std::vector<Transform*> stack(scene.roots().begin(), scene.roots().end());
    while (!stack.empty()) {
        Transform* t = stack.back();
        stack.pop_back();
        n += t->name() == name;
        for (Transform* c : t->children()) stack.push_back(c);
    }
    return n;
}

TEST_F(KitTest, TheObstaclePoolIsFilledForTheBusiestCourseSoLayingItAgainCopiesNothing) {
    auto kitWith = [&](const char* name, int spawners) {
        GameObject* kit = KitTemplate(name, 4.0f);
        for (int i = 0; i < spawners; ++i) {
            GameObject* s = assets.CreateGameObject("Spawner", kit->transform());
            s->transform()->SetLocalPosition({1.0f + static_cast<float>(i), 1.0f, 0.0f});
            s->AddComponent<ObstacleSpawner>()->obstacle = Obstacles::Snake;
        }
        return kit;
    };
    GameObject* start = KitTemplate("Start", 2.0f);
    GroundSpawner* course = Build([&](GroundSpawner& g) {
        scene->CreateGameObject("Obstacles")->AddComponent<ObstacleManager>()->obstacles = {"Marker"};
        g.startingPlatform = start;
        g.preSpawnedKits = 3;
        g.kits = {Tier(0, 1e9f, {kitWith("One", 1), kitWith("Three", 3)})};
    });
    course->Init();
    // Two prepared copies of each kit; six pieces can be out at once (three laid ahead, the one
    // run on, those behind): the pool covers the four kits' 3 + 3 + 1 + 1 snakes.
    EXPECT_EQ(CountNamed(*scene, "Marker"), 8);
    int placed = 0;
    for (GameObject* piece : course->ActivePieces())
        piece->ForEachComponentInChildren<ObstacleSpawner>(false, [&](ObstacleSpawner* s) {
            placed += s->currentObstacle != nullptr;
        });
    // The eight copies could all be lying unused in the pool; this makes sure that the course did
    // take some.
    EXPECT_GT(placed, 0);

    // The total covers objects of every kind, so a kit copied anew would show up here just as an
    // extra snake would.
    const size_t objects = scene->objectCount();
    for (int i = 0; i < 4; ++i) course->Reset();
    EXPECT_EQ(scene->objectCount(), objects) << "every snake of the new courses came from the pool";
    EXPECT_EQ(Logged("no template"), 0);
}

// A scored platform's clean-up may come while its kit is still out (a long lingering distance,
// or a platform narrow enough for the camera to be three widths past it soon): every kit the
// spawner reuses comes back with its platform, whatever the tuning.
class ScoredKitReuseTest : public KitTest, public ::testing::WithParamInterface<float> {};

// Follows each kit copy through a run and records two events: its platform being hidden while the
// copy is out, and the same copy being laid again later. On that return the platform has to be
// showing.
TEST_P(ScoredKitReuseTest, AReusedKitComesBackWithThePlatformItsCleanUpHid) {
    GameObject* start = KitTemplate("Start", 2.0f);
    GameObject* kit = KitTemplate("Plank", 6.0f);
    GameObject* wrapper = assets.CreateGameObject("Scored", kit->transform());
    GameObject* plank = assets.CreateGameObject("P0", wrapper->transform());
    // The plank is 1 wide and sits 1 into the kit, so the clean-up line lies 1 + 3 x 1 = 4 past
    // the kit's start. With the camera three units ahead, the line is reached when the run is 1
    // past that start.
    plank->transform()->SetLocalPosition({1.0f, 0.0f, 0.0f});
    plank->AddComponent<BoxCollider2D>()->SetSize({1.0f, 1.0f});
    plank->AddComponent<GroundScorer>();
    GroundSpawner* course = Build([&](GroundSpawner& g) {
        g.startingPlatform = start;
        g.preSpawnedKits = 3;
        g.platformLingeringDistance = GetParam();
        g.kits = {Tier(0, 1e9f, {kit})};
    });
    GameObject* cam = scene->CreateGameObject("Camera");
    cam->SetTag("MainCamera");
    cam->AddComponent<Camera>();
    course->Init();

    std::set<const GameObject*> copies;
    int hidden = 0, reusedAfterCleanUp = 0;
    std::map<const GameObject*, bool> cleaned;  // a kit copy whose platform was hidden while it was out
    // At the run's speed: a tenth of a unit a frame, the camera three units ahead.
    while (roster->m_score < 3000) {
        // Ten points make one unit, so the loop covers 300 units in 3000 frames.
        SetScore(roster->m_score + 1);
        cam->transform()->SetPosition({static_cast<float>(roster->m_score) / 10.0f + 3.0f, 0.0f, 0.0f});
        // A copy can leave the course and be laid again within one frame, and then it is in the
        // active list both before and after. Only its changed x gives that away, so a piece counts
        // as just laid if it is new or has moved.
        std::map<const GameObject*, float> out;  // where each piece stood before the frame
        for (GameObject* piece : course->ActivePieces()) out[piece] = piece->transform()->position().x;
        Frame();
        for (GameObject* piece : course->ActivePieces()) {
            if (piece->name() != "Plank") continue;
            copies.insert(piece);
            Transform* w = piece->transform()->Find("Scored");
            ASSERT_NE(w, nullptr) << "the clean-up destroyed a part of a pooled kit";
            auto before = out.find(piece);
            if (before == out.end() || before->second != piece->transform()->position().x) {  // just taken from the pool
                // Read before it is cleared: the flag still tells whether the platform was hidden
                // during this copy's previous outing.
                if (cleaned[piece]) ++reusedAfterCleanUp;
                cleaned[piece] = false;
                EXPECT_TRUE(w->gameObject()->activeSelf()) << "a reused kit lacks its scored platform";
                EXPECT_NE(w->Find("P0"), nullptr);
            } else if (!w->gameObject()->activeSelf() && !cleaned[piece]) {
                // Setting the flag keeps one outing from being counted again on each later frame
                // while the platform stays hidden.
                cleaned[piece] = true;
                ++hidden;
            }
        }
    }
    // Without these two counts the loop could pass with nothing tested, for instance if platforms
    // were hidden only after their kits had gone back to the pool.
    EXPECT_GT(hidden, 0) << "the clean-up never came while a kit was out";
    EXPECT_GT(reusedAfterCleanUp, 0) << "no kit was reused after its clean-up";
    EXPECT_LT(copies.size(), 20u) << "kits are reused, not made anew";
}

// Each distance, short or long, must produce both a clean-up during an outing and a later reuse,
// or the counts at the end of the test fail.
INSTANTIATE_TEST_SUITE_P(LingeringDistances, ScoredKitReuseTest, ::testing::Values(2.0f, 14.0f, 30.0f));

// ---- the harness ------------------------------------------------------------------------------------

class QuietHost : public HarnessHost {
public:
    explicit QuietHost(Scene& s) : scene_(s) {}
    // Advances by the same sixtieth of a second that FrameSeconds reports; the two have to agree
    // for frame counts and seconds to match.
    void AdvanceFrame() override { scene_.Frame(1.0f / 60.0f); }
    float FrameSeconds() const override { return 1.0f / 60.0f; }
    Scene& scene() override { return scene_; }
    void AppEvent(std::string_view) override {}
    bool Quit() override { return true; }

private:
    // Borrowed, so the scene has to outlive the host. In the test below the fixture holds the
    // scene and the host is a local.
    Scene& scene_;
};

class CourseStateTest : public CourseFixture {};

TEST_F(CourseStateTest, TheStateAnswerListsTheKitsInCourseOrderAndThePoolSizes) {
    RegisterWorldCourseComponents();
    GameObject* start = KitTemplate("Start", 2.0f);
    Build([&](GroundSpawner& g) {
        g.startingPlatform = start;
        g.preSpawnedKits = 3;
        // Two kits with two prepared copies each give four pieces for tier 0; the pool sizes
        // checked at the end follow from this.
        g.kits = {Tier(0, 1e9f, {KitTemplate("A", 4.0f), KitTemplate("B", 5.0f)})};
    });
    QuietHost host(*scene);
    Harness harness(host);

    auto state = harness.Handle(R"({"cmd":"state"})", 1);
    ASSERT_TRUE(state["ok"].get<bool>()) << state.dump();
    EXPECT_TRUE(state["kits"].empty());

    spawner->Init();
    state = harness.Handle(R"({"cmd":"state"})", 2);
    std::vector<std::string> kits;
    for (const auto& k : state["kits"]) kits.push_back(k.get<std::string>());
    EXPECT_EQ(kits, Course());
    // The starting platform plus the three pre-spawned kits.
    ASSERT_EQ(kits.size(), 4u);
    EXPECT_EQ(kits.front(), "Start");
    const auto& pools = state["pools"];
    EXPECT_EQ(pools["activeSpeedPlatformStack"].get<int>(), spawner->activeSpeedPlatformStack.Count());
    EXPECT_EQ(pools["activeSpeedPlatformStack"].get<int>(), 1);  // four prepared, three on the course
    // This stack counts all copies of the tier, on the course or not, so it stays at 4 while the
    // active one drops to 4 - 3 = 1.
    EXPECT_EQ(pools["speedPlatformStack/0"].get<int>(), 4);
    EXPECT_EQ(pools["activeTransitionStack"].get<int>(), 0);
}

}  // namespace
}  // namespace tw::test
