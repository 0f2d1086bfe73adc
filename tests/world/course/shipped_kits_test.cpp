// The course as shipped: every kit template loads cleanly and has its EndPoint, the spawner
// template finds all its pieces, and a long run over the real kits stays sound.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <set>

#include "game/register.h"
#include "platform/content/content.h"
#include "platform/scene/layers.h"
#include "world/course/course_fixture.h"
#include "core/platforms/change_death_pfx_on_collision.h"
#include "core/platforms/death_pfx_physics_override.h"
#include "core/platforms/moving_platform_tracker.h"
#include "core/player_object.h"
#include "core/show_warning.h"
#include "platform/render/particle_system.h"
#include "world/obstacle_manager.h"
#include "world/obstacle_spawner.h"
#include "world/obstacles.h"
#include "world/coin_spline.h"
#include "world/ground_scorer.h"

namespace tw::test {
namespace {

const std::filesystem::path kData = TW_TEST_DATA_DIR;

// Called while gtest registers the tests, before any fixture exists, so it lists the folder itself
// instead of asking a Content. With the error code, a folder that cannot be opened gives an empty
// list and no exception. The names are sorted because directory order is unspecified.
std::vector<std::string> ShippedKitNames() {
    std::vector<std::string> names;
    std::error_code ec;
    for (const auto& e : std::filesystem::directory_iterator(kData / "content/templates/kits", ec))
        if (e.path().extension() == ".json") names.push_back(e.path().stem().string());
    std::sort(names.begin(), names.end());
    return names;
}

class ShippedKitTest : public ::testing::TestWithParam<std::string> {
protected:
    // Component types are registered before the project that uses them is loaded. Each test opens
    // its own Content, so an error it reports cannot come from another kit's test.
    void SetUp() override {
        RegisterGameComponents();
        content = std::make_unique<Content>(kData);
        ASSERT_TRUE(content->LoadProject());
    }
    std::unique_ptr<Content> content;
};

TEST_P(ShippedKitTest, LoadsWithoutErrorsAndEndsOnAnEndPoint) {
    GameObject* kit = content->Template(GetParam());
    // The collected errors are reported before the null check can end the test, so a template that
    // fails to load also tells why.
    for (const auto& e : content->errors()) ADD_FAILURE() << e.ToString();
    ASSERT_NE(kit, nullptr);
    EXPECT_NE(kit->GetComponent<Kit>(), nullptr);
    Transform* end = kit->transform()->Find("EndPoint");
    ASSERT_NE(end, nullptr);
    EXPECT_EQ(end->parent(), kit->transform()) << "a direct child";
    // Every piece has a kill zone under it.
    Transform* kill = kit->transform()->Find("KillZone");
    ASSERT_NE(kill, nullptr);
    EXPECT_EQ(kill->gameObject()->layer(), Layers::NameToLayer("Death"));
}

// Where the kit puts its pickups: each coin of its coin paths (by the paths' own curve), the coins
// of its scored platforms and of its pickup markers.
struct Pickup {
    Vector3 at;
    std::string what;
};

// Works on the template itself and spawns nothing: a marker's position stands for the pickup it
// would place, and path coins are computed from the curve. That is enough, since the positions are
// only compared with one another.
std::vector<Pickup> PickupsOf(GameObject& kit) {
    std::vector<Pickup> out;
    kit.ForEachComponentInChildren<ObstacleSpawner>(true, [&](ObstacleSpawner* s) {
        // Other kinds are passed over, so a coin close to a hazard is not reported as an overlap.
        switch (s->obstacle) {
            case Obstacles::Coin: case Obstacles::CoinFoodOrCageRandom: case Obstacles::Food: case Obstacles::Cage:
                out.push_back({s->transform()->position(), s->gameObject()->name()});
                break;
            default: break;
        }
    });
    kit.ForEachComponentInChildren<CoinSpline>(true, [&](CoinSpline* path) {
        // Coins are spread evenly over the curve's range of 0 to 1: five of them give 0, 0.25,
        // 0.5, 0.75 and 1. For a single coin the division would be by zero, so it is put at 0; a
        // count of zero adds none.
        const int n = path->coinsToSpawnOnSpline;
        for (int i = 0; i < n; ++i)
            out.push_back({path->GetPointOnCurve(n > 1 ? static_cast<float>(i) / static_cast<float>(n - 1) : 0.0f),
                           path->gameObject()->name() + " coin " + std::to_string(i)});
    });
    kit.ForEachComponentInChildren<GroundScorer>(true, [&](GroundScorer* scorer) {
        if (scorer->Coin) out.push_back({scorer->Coin->transform()->position(), scorer->gameObject()->name() + "'s coin"});
    });
    return out;
}

TEST_P(ShippedKitTest, NoTwoPickupsOverlap) {
    GameObject* kit = content->Template(GetParam());
    ASSERT_NE(kit, nullptr);
    const std::vector<Pickup> pickups = PickupsOf(*kit);
    // A coin is drawn about 0.75 across; a row spaces its coins 0.9 apart.
    const float spacing = 0.85f;
    for (size_t i = 0; i < pickups.size(); ++i)
        for (size_t j = i + 1; j < pickups.size(); ++j) {
            // Depth is ignored, so pickups at different z still overlap. Two that are 0.5 apart in
            // x and 0.6 in y have a distance of about 0.78 and fail, while neighbours in a row at
            // 0.9 pass.
            const Vector3 d = pickups[i].at - pickups[j].at;
            EXPECT_GE(std::sqrt(d.x * d.x + d.y * d.y), spacing)
                << pickups[i].what << " and " << pickups[j].what << " overlap near (" << pickups[i].at.x << ", "
                << pickups[i].at.y << ")";
        }
}

// The kit's file name becomes the last part of the test's name. gtest accepts only letters, digits
// and underscores there, so a kit file named with a dash or a space would break the registration.
INSTANTIATE_TEST_SUITE_P(Course, ShippedKitTest, ::testing::ValuesIn(ShippedKitNames()),
                         [](const ::testing::TestParamInfo<std::string>& info) { return info.param; });

class ShippedCourseTest : public CourseFixture {
protected:
    void SetUp() override {
        CourseFixture::SetUp();
        RegisterGameComponents();
        content = std::make_unique<Content>(kData);
        ASSERT_TRUE(content->LoadProject());
    }
    // The fixture is torn down while content is still alive; content goes last.
    void TearDown() override {
        CourseFixture::TearDown();
        content.reset();
    }
    std::unique_ptr<Content> content;
};

TEST_F(ShippedCourseTest, TheSpawnerTemplateFindsEveryPieceItNames) {
    GameObject* tpl = content->Template("GroundSpawner");
    for (const auto& e : content->errors()) ADD_FAILURE() << e.ToString();
    ASSERT_NE(tpl, nullptr);
    auto* g = tpl->GetComponent<GroundSpawner>();
    ASSERT_NE(g, nullptr);
    EXPECT_TRUE(g->startingPlatform);
    EXPECT_TRUE(g->ftueKit);
    EXPECT_FALSE(g->debugKit);
    ASSERT_FALSE(g->kits.empty());
    int transitions = 0;
    for (size_t i = 0; i < g->kits.size(); ++i) {
        SCOPED_TRACE(i);
        const auto& tier = g->kits[i];
        EXPECT_FALSE(tier.junglePlatforms.empty());
        for (const auto& k : tier.junglePlatforms) EXPECT_TRUE(k);
        // The next tier has to start strictly inside this one's window, which leaves no score
        // between the two uncovered. A tier from 0 to 500 followed by one from 400 passes; a next
        // start of 500, or of 0, fails. The last tier has no successor to compare.
        if (i + 1 < g->kits.size()) {
            // Windows overlap, and move on.
            EXPECT_LT(g->kits[i + 1].startSpawningScore, tier.stopSpawningScore);
            EXPECT_LT(tier.startSpawningScore, g->kits[i + 1].startSpawningScore);
        }
        for (const auto& t : tier.transitions) {
            ++transitions;
            EXPECT_TRUE(t.toTransitionArea);
            EXPECT_TRUE(t.fromTransitionArea);
            EXPECT_FALSE(t.transitionPlatforms.empty());
            EXPECT_GT(t.transitionDistance, 0.0f);
        }
    }
    EXPECT_GE(transitions, 2);
}

// Every hazard the obstacle spawners can place and every surface the body reacts to is met on the
// course: some kit the spawner can draw (in a tier or a transition) places it or is made of it.
// The death burst takes the colours of the zone it happens in and floats in water.
TEST_F(ShippedCourseTest, EveryHazardAndSurfaceTheCodeSupportsIsOnTheCourse) {
    GameObject* tpl = content->Template("GroundSpawner");
    ASSERT_NE(tpl, nullptr);
    auto* g = tpl->GetComponent<GroundSpawner>();
    ASSERT_NE(g, nullptr);
    // Collects what the spawner can draw. A kit may be listed several times, which does no harm
    // because the findings go into sets.
    std::vector<const GameObject*> drawn;
    for (const auto& tier : g->kits) {
        for (const auto& k : tier.junglePlatforms) drawn.push_back(k.get());
        for (const auto& t : tier.transitions) {
            drawn.push_back(t.toTransitionArea.get());
            drawn.push_back(t.fromTransitionArea.get());
            for (const auto& k : t.transitionPlatforms) drawn.push_back(k.get());
        }
    }
    std::set<Obstacles> placed;
    std::set<int> layers;
    std::set<std::string> parts;
    for (const GameObject* kit : drawn) {
        ASSERT_NE(kit, nullptr);
        // Visits the root and all its descendants without looking at active flags, so parts that
        // start hidden count too.
        std::vector<const Transform*> stack{kit->transform()};
        while (!stack.empty()) {
            const Transform* t = stack.back();
            stack.pop_back();
            const GameObject* o = t->gameObject();
            layers.insert(o->layer());
            o->ForEachComponent<ObstacleSpawner>([&](ObstacleSpawner* s) { placed.insert(s->obstacle); });
            if (o->GetComponent<ChangeDeathPFXOnCollision>()) parts.insert("ChangeDeathPFXOnCollision");
            if (o->GetComponent<MovingPlatformTracker>()) parts.insert("MovingPlatformTracker");
            for (const Transform* c : t->children()) stack.push_back(c);
        }
    }
    const std::set<Obstacles> pickups = {Obstacles::Coin, Obstacles::CoinFoodOrCageRandom, Obstacles::Cage,
                                         Obstacles::Food, Obstacles::Campfire};
    // Goes through every kind from 0 to kObstacleKinds - 1 and not through a list of hazards. A
    // newly added kind is thus taken for a hazard and fails here until a kit places it or it joins
    // the pickups above.
    for (int i = 0; i < kObstacleKinds; ++i) {
        const auto kind = static_cast<Obstacles>(i);
        if (!pickups.count(kind)) EXPECT_TRUE(placed.count(kind)) << ObstacleName(kind) << " is in no kit the course draws";
    }
    for (const char* layer : {PlayerObject::WaterCollisionLayer, PlayerObject::VineCollisionLayer,
                              PlayerObject::QuickSandCollisionLayer, PlayerObject::NoJumpCollisionLayer, "SlowMo", "Death"})
        EXPECT_TRUE(layers.count(Layers::NameToLayer(layer))) << "no kit the course draws has a \"" << layer << "\" surface";
    EXPECT_TRUE(parts.count("ChangeDeathPFXOnCollision")) << "no zone recolours the death burst";
    EXPECT_TRUE(parts.count("MovingPlatformTracker")) << "no moving platform";

    GameObject* body = content->Template("PlayerBody");
    ASSERT_NE(body, nullptr);
    ASSERT_NE(body->GetComponent<PlayerObject>(), nullptr);
    // A body with no burst gives null here, so the assertion below reports it before anything is
    // dereferenced.
    const GameObject* burst = body->GetComponent<PlayerObject>()->deathPFX ? body->GetComponent<PlayerObject>()->deathPFX->gameObject() : nullptr;
    ASSERT_NE(burst, nullptr);
    int floating = 0;
    burst->ForEachComponentInChildren<DeathPFXPhysicsOverride>(true, [&](DeathPFXPhysicsOverride*) { ++floating; });
    EXPECT_GE(floating, 1) << "the death burst does not float in water";
}

// The hazards that come in from off screen (the eagle, the boulder, the dragons) carry the HUD's
// warning, and the course's spawners switch it on when they place them.
TEST_F(ShippedCourseTest, HazardsFromOffScreenAreWarnedOfWhenTheCoursePlacesThem) {
    GameObject* obstacles = content->Template("ObstacleManager");
    ASSERT_NE(obstacles, nullptr);
    // Called for the scene it sets up; the course spawner itself is not used here. The obstacle
    // manager goes in before the kits, so it is there when their spawners place something.
    Build([](GroundSpawner&) {});
    scene->Instantiate(obstacles);
    std::set<ShowWarning::EnemyType> warned;
    int placed = 0;
    for (const char* name : {"Kit_T3_Dragon", "Kit_T2_Eagle", "Kit_T3_Boulder"}) {
        GameObject* tpl = content->Template(name);
        ASSERT_NE(tpl, nullptr) << name;
        GameObject* kit = scene->Instantiate(tpl);
        kit->ForEachComponentInChildren<ObstacleSpawner>(true, [&](ObstacleSpawner* s) {
            s->SpawnObject();  // as its trigger does
            GameObject* copy = s->currentObstacle.get();
            if (!copy) return;
            ++placed;
            // An obstacle without a warning is let through at this point; the comparison of the
            // whole set at the end shows if an expected one was missing.
            if (auto* w = copy->GetComponent<ShowWarning>()) {
                EXPECT_TRUE(w->enabled()) << name << ": " << copy->name();
                EXPECT_TRUE(w->m_collider) << copy->name();
                warned.insert(w->enemyType);
            }
        });
    }
    EXPECT_GT(placed, 0);
    // Equality works both ways: all three types must have turned up, and no other type may.
    EXPECT_EQ(warned, (std::set<ShowWarning::EnemyType>{ShowWarning::EnemyType::EAGLE, ShowWarning::EnemyType::BOULDER,
                                                        ShowWarning::EnemyType::DRAGON}));
}

TEST_F(ShippedCourseTest, ALongRunOverTheShippedKitsStaysSound) {
    GameObject* tpl = content->Template("GroundSpawner");
    ASSERT_NE(tpl, nullptr);
    GameObject* obstacles = content->Template("ObstacleManager");
    ASSERT_NE(obstacles, nullptr);
    Build([](GroundSpawner&) {});
    // The shipped spawner and obstacle catalogue replace the fixture's empty spawner.
    scene->DestroyImmediate(spawner->gameObject());
    scene->Instantiate(obstacles);
    spawner = scene->Instantiate(tpl)->GetComponent<GroundSpawner>();
    ASSERT_NE(spawner, nullptr);
    ASSERT_EQ(GroundSpawner::Inst, spawner);

    GroundSpawner::SetFtueLevelPlayed(false);  // a fresh install: the tutorial kit comes first
    // Taken before the first Init, so the error check near the end covers both courses, the laying
    // as well as the running.
    const uint64_t errorsFrom = LogSystem::LastSeq();
    spawner->Init();
    ASSERT_TRUE(spawner->initialised);
    auto course = Course();
    ASSERT_GE(course.size(), 2u);
    EXPECT_EQ(course[0], "Kit_Start");
    EXPECT_EQ(course[1], "Kit_Tutorial");

    std::vector<std::string> seen;
    // Handed to RunTo for both runs. A piece counts as ahead until its end lies behind the runner,
    // so the one underfoot is included. With preSpawnedKits at 3, each check needs at least three
    // such pieces.
    auto check = [&] {
        const float x = static_cast<float>(roster->m_score) / 10.0f;
        int ahead = 0;
        for (GameObject* piece : spawner->ActivePieces()) {
            if (EndOf(piece) >= x) ++ahead;
            if (std::find(seen.begin(), seen.end(), piece->name()) == seen.end()) seen.push_back(piece->name());
        }
        EXPECT_GE(ahead, spawner->preSpawnedKits) << "at x " << x;
    };
    // At ten points to the unit this is a score of 12000.
    const float far = 1200.0f;  // past the last tier's start
    RunTo(far, check);
    // A second course, as after a death, with the tutorial behind us.
    GroundSpawner::SetFtueLevelPlayed(true);
    // The score goes back before Init, so the second course is laid for a score of 0 and runs
    // through the tiers from the beginning.
    SetScore(0);
    spawner->Init();
    EXPECT_NE(Course()[1], "Kit_Tutorial");
    RunTo(far, check);

    for (const auto& line : LogSystem::Since(errorsFrom, LogLevel::Error)) ADD_FAILURE() << line.text;
    // Not every kit is drawn in a run, but every tier is.
    auto tierSeen = [&](const std::string& prefix) {
        // With position 0, rfind can match only at the start of the name, which makes this a
        // prefix test.
        return std::any_of(seen.begin(), seen.end(), [&](const std::string& n) { return n.rfind(prefix, 0) == 0; });
    };
    for (const char* prefix : {"Kit_T0_", "Kit_T1_", "Kit_T2_", "Kit_T3_"}) EXPECT_TRUE(tierSeen(prefix)) << prefix;

    // No registry outgrows what can be alive at once: the pools stop growing after warm-up.
    const size_t bound = static_cast<size_t>(spawner->preSpawnedKits) + 8;
    for (size_t i = 0; i < spawner->speedPlatformStack.size(); ++i) {
        // Two copies of each kit are prepared, so a large tier starts out above the bound: ten
        // kits make 20, against 3 + 8 = 11 when three pieces are laid ahead. A tier of four kits
        // prepares 8 and may grow to 11.
        const size_t prepared = 2 * spawner->kits[i].junglePlatforms.size();
        EXPECT_LE(static_cast<size_t>(spawner->speedPlatformStack[i].Count()), std::max(prepared, bound)) << "tier " << i;
    }
    // Transition pools get the plain bound, with no allowance for prepared copies.
    for (size_t i = 0; i < spawner->transitionPlatformStack.size(); ++i)
        for (size_t j = 0; j < spawner->transitionPlatformStack[i].size(); ++j)
            EXPECT_LE(static_cast<size_t>(spawner->transitionPlatformStack[i][j].Count()), bound)
                << "transition " << i << "/" << j;
}

}  // namespace
}  // namespace tw::test
