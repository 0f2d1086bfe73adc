// The ground spawner: laying the course, adding and recycling kits as the run goes, tiers,
// transitions, the tutorial kit, clearing, and the attach point.
#include <gtest/gtest.h>

#include <algorithm>
#include <map>

#include "platform/physics/box_collider2d.h"
#include "world/course/course_fixture.h"

namespace tw::test {
namespace {

// Builds small courses from kit templates of known length and reads back the laid pieces, tier
// flags, registries, idle pools and log lines. A test fills the spawner's data in the Build
// callback, calls Init to lay the course, then goes on either by calling SpawnGround directly or
// by raising the score and running frames. Attach points are world positions while tier windows
// and transition distances are in score, ten to one world unit, so x 6 is score 60. The tutorial
// flags, the game state and the random generator are static; the fixture resets them around each
// test, and a test that needs other values sets them before Init.
class GroundSpawnerTest : public CourseFixture {};

// Counts the wake-ups of the kit copies it sits on.
struct WakeCounter : Behaviour {
    // Static, so all copies of a kit add to the same two totals. They also outlive a test, which
    // is why the test zeroes them itself before it starts to count.
    static inline int awakes = 0, enables = 0;
    void Awake() override { ++awakes; }
    void OnEnable() override { ++enables; }
};

// The r the next 1..99 transition roll gives after seeding with the returned value.
uint64_t SeedRolling(int r) {
    // Tries seeds from 1 upwards until the first roll is r. The trial roll has already moved the
    // generator on, so the caller has to seed again with the returned value to get r on its next
    // roll. An r outside 1..99 would never be found and the loop would not end.
    for (uint64_t seed = 1;; ++seed) {
        Random::InitState(seed);
        if (Random::Range(1, 100) == r) return seed;
    }
}

TEST_F(GroundSpawnerTest, InitLaysTheStartingPieceAndThenThePreSpawnedKitsEndToEnd) {
    GameObject* start = KitTemplate("Start", 3.0f, 0.5f);
    // The two kits rise and fall by different amounts, so the height check below has something to
    // catch: with flat kits every piece would stand at the same y even if the rise of the EndPoint
    // were ignored.
    GameObject* a = KitTemplate("A", 6.0f, 1.0f);
    GameObject* b = KitTemplate("B", 8.0f, -1.0f);
    Build([&](GroundSpawner& g) {
        g.startingPlatform = start;
        g.preSpawnedKits = 5;
        g.kits = {Tier(0, 1e9f, {a, b})};
    });
    spawner->Init();

    const auto pieces = spawner->ActivePieces();
    ASSERT_EQ(pieces.size(), 6u);
    EXPECT_EQ(pieces[0]->name(), "Start");
    EXPECT_EQ(pieces[0], spawner->defaultKit.get());
    for (size_t i = 1; i < pieces.size(); ++i) {
        SCOPED_TRACE(i);
        // Which of the two templates is drawn depends on the random generator, so the test accepts
        // either name and checks only how the pieces join.
        EXPECT_TRUE(pieces[i]->name() == "A" || pieces[i]->name() == "B");
        // Each piece starts on the previous one's EndPoint.
        const Vector3 end = pieces[i - 1]->transform()->Find("EndPoint")->position();
        const Vector3 at = pieces[i]->transform()->position();
        EXPECT_FLOAT_EQ(at.x, end.x);
        EXPECT_FLOAT_EQ(at.y, end.y);
        EXPECT_EQ(pieces[i]->transform()->parent(), spawner->transform());
    }
    EXPECT_EQ(spawner->lastSpawned.get(), pieces.back());
    EXPECT_TRUE(spawner->initialised);
    EXPECT_TRUE(GroundSpawner::CanSpawnCage);
    EXPECT_EQ(GroundSpawner::Inst, spawner);
    EXPECT_EQ(GroundSpawnerHook::instance, spawner);
    // Two prepared copies per template, and one more made when the idle pool ran dry.
    EXPECT_EQ(spawner->speedPlatformStack[0].Count(), 5);
    EXPECT_EQ(Logged("Missing EndPoint"), 0);
}

// Two templates give four prepared copies, but only the two that are laid may run Awake and
// OnEnable. A copy that woke while being prepared would run its start-up work without being on the
// course.
TEST_F(GroundSpawnerTest, PreparedCopiesWakeOnlyWhenTheyAreFirstDrawn) {
    GameObject* start = KitTemplate("Start", 2.0f);
    GameObject* a = KitTemplate("A", 4.0f);
    GameObject* b = KitTemplate("B", 4.0f);
    a->AddComponent<WakeCounter>();
    b->AddComponent<WakeCounter>();
    Build([&](GroundSpawner& g) {
        g.startingPlatform = start;
        g.preSpawnedKits = 2;
        g.kits = {Tier(0, 1e9f, {a, b})};
    });
    // Zeroed after Build and right before Init, so that only wake-ups caused by Init are counted.
    WakeCounter::awakes = WakeCounter::enables = 0;
    spawner->Init();
    EXPECT_EQ(spawner->speedPlatformStack[0].Count(), 4);
    EXPECT_EQ(WakeCounter::awakes, 2) << "only the two kits on the course";
    EXPECT_EQ(WakeCounter::enables, 2);
    // A frame runs before the children are searched, which leaves room for the holder to be
    // removed at the end of a frame instead of inside Init.
    Frame();
    for (Transform* child : spawner->transform()->children())
        EXPECT_NE(child->gameObject()->name(), "PreparingKits") << "the holder goes";
}

TEST_F(GroundSpawnerTest, EachKitThatTheRunPassesAddsExactlyOneKit) {
    GameObject* start = KitTemplate("Start", 2.0f);
    GameObject* a = KitTemplate("A", 5.0f);
    Build([&](GroundSpawner& g) {
        g.startingPlatform = start;
        g.preSpawnedKits = 5;
        g.platformSpawnDistance = 1.0f;
        g.platformLingeringDistance = 100.0f;  // nothing is taken away in this test
        g.kits = {Tier(0, 1e9f, {a})};
    });
    spawner->Init();
    ASSERT_EQ(Course().size(), 6u);

    // The first kit ends at x = 7: the next kit comes once the score is past (7 + 1) * 10.
    const struct {
        int score;
        size_t pieces;
    } steps[] = {{70, 6}, {80, 6}, {81, 7}, {81, 7}, {129, 7}, {131, 8}, {200, 9}};
    // The laid kits end at x 7, 12, 17 and so on, so with a spawn distance of 1 the limits are
    // scores 80, 130 and 180. Score 80 is not past the first limit, 81 is; 129 adds nothing, 131
    // passes the second and 200 passes only the third. Repeating 81 and running two frames per
    // step would show a kit that was added twice for one limit.
    for (const auto& s : steps) {
        SCOPED_TRACE(s.score);
        SetScore(s.score);
        Frame();
        Frame();
        EXPECT_EQ(Course().size(), s.pieces);
    }
}

TEST_F(GroundSpawnerTest, ALongRunKeepsABoundedCourseAndReusesEveryInstanceAfterWarmUp) {
    GameObject* start = KitTemplate("Start", 3.0f);
    GameObject* a0 = KitTemplate("A0", 6.0f, 0.5f);
    GameObject* a1 = KitTemplate("A1", 6.0f, -0.5f);
    GameObject* b0 = KitTemplate("B0", 6.0f);
    GameObject* b1 = KitTemplate("B1", 6.0f, 1.0f);
    GameObject* c0 = KitTemplate("C0", 6.0f);
    GameObject* c1 = KitTemplate("C1", 6.0f);
    GameObject* entry = KitTemplate("Entry", 3.0f);
    GameObject* exit = KitTemplate("Exit", 3.0f);
    GameObject* d0 = KitTemplate("D0", 6.0f);
    Build([&](GroundSpawner& g) {
        g.startingPlatform = start;
        g.preSpawnedKits = 4;
        // The windows overlap, 400 to 600 and 1200 to 1500, so some tier is on at any score of the
        // run. The chance of 100 below makes the transition certain when the second tier switches
        // on, whatever the generator gives.
        g.kits = {Tier(0, 600, {a0, a1}), Tier(400, 1500, {b0, b1}), Tier(1200, 1e9f, {d0})};
        TransitionArea t;
        t.transitionChance = 100;
        t.toTransitionArea = entry;
        t.fromTransitionArea = exit;
        t.transitionPlatforms = {c0, c1};
        t.transitionDistance = 200;
        g.kits[1].transitions = {t};
    });
    spawner->Init();

    size_t most = 0;
    bool sawTransition = false, sawLastTier = false;
    // Runs after each frame of the long run. It checks both ends of the course, nothing left too
    // far behind and enough laid ahead, and keeps the largest piece count for the bound tested
    // afterwards.
    auto check = [&] {
        const float x = static_cast<float>(roster->m_score) / 10.0f;
        size_t ahead = 0;
        for (GameObject* piece : spawner->ActivePieces()) {
            // Everything the run has left more than the lingering distance behind is gone.
            if (piece != spawner->defaultKit.get())  // the starting piece stays until the course is cleared
                EXPECT_GE(EndOf(piece), x - spawner->platformLingeringDistance) << piece->name() << " at " << x;
            // A piece counts as ahead until its end is passed, so the one being run on is
            // included. The starting piece counts only for its first three units; after that the
            // four must come from kits and transition pieces.
            if (EndOf(piece) >= x) ++ahead;
            sawTransition |= piece->name() == "C0" || piece->name() == "C1";
            sawLastTier |= piece->name() == "D0";
        }
        EXPECT_GE(ahead, 4u) << "at " << x;
        most = std::max(most, spawner->ActivePieces().size());
    };
    // Flattens the sizes of the tier registries and then of the transition registries into one
    // list, so a single comparison shows growth in any of them.
    auto registries = [&] {
        std::vector<int> sizes;
        for (const auto& r : spawner->speedPlatformStack) sizes.push_back(r.Count());
        for (const auto& t : spawner->transitionPlatformStack)
            for (const auto& r : t) sizes.push_back(r.Count());
        return sizes;
    };

    RunTo(400.0f, check);
    EXPECT_TRUE(sawTransition);
    EXPECT_TRUE(sawLastTier);
    // With kits 6 long, the 20 units of lingering distance hold at most four piece ends, and the
    // starting piece stays out as well, which makes the five behind. Together with four ahead and
    // two transition pieces the limit is 11.
    EXPECT_LE(most, 4u + 5u + 2u) << "kits ahead, kits lingering behind, the transition's two pieces";

    // A new course (as after a death) and a second long run make no new copies at all.
    const auto warm = registries();
    // The object count covers what the registries do not list, such as the transition's entry and
    // exit pieces, so an extra copy of those would show here too.
    const size_t objects = scene->objectCount();
    for (int round = 0; round < 2; ++round) {
        SCOPED_TRACE(round);
        // RunTo raises the score only while it is below its target. Left at 4000 from the run
        // before, it would return at once and the round would test nothing.
        SetScore(0);
        spawner->Init();  // initialised: resets
        // Cleared so that this round has to meet the transition itself; otherwise the value from
        // the warm-up run would satisfy the check.
        sawTransition = false;
        RunTo(400.0f, check);
        EXPECT_TRUE(sawTransition);
        EXPECT_EQ(registries(), warm);
        EXPECT_EQ(scene->objectCount(), objects);
    }
}

TEST_F(GroundSpawnerTest, TiersSwitchOnInTheirWindowAndOffAtTheirStopExceptTheLast) {
    GameObject* start = KitTemplate("Start", 2.0f);
    GameObject* a = KitTemplate("A", 5.0f);
    GameObject* b = KitTemplate("B", 5.0f);
    GameObject* c = KitTemplate("C", 5.0f);
    Build([&](GroundSpawner& g) {
        g.startingPlatform = start;
        // With no kits laid by Init, the test makes each SpawnGround call itself and knows the
        // attach point every call works from.
        g.preSpawnedKits = 0;
        g.kits = {Tier(30, 200, {a}), Tier(150, 400, {b}), Tier(350, 500, {c})};
    });
    spawner->Init();

    // Attach point x 2 (score 20): no tier is on yet, so tier 0's template is copied and kept.
    spawner->SpawnGround();
    EXPECT_EQ(spawner->lastSpawned->name(), "A");
    EXPECT_FALSE(spawner->kits[0].isSpawned);
    EXPECT_EQ(spawner->speedPlatformStack[0].Count(), 3);  // two prepared, one new
    EXPECT_EQ(spawner->lastAddedKitIndex, 0);

    // Attach points 70, 120, ...: record which tiers are on before each kit.
    std::map<int, std::vector<bool>> on;
    for (int k = 0; k < 12; ++k) {
        // Read before the call, because SpawnGround judges the tiers at the point where the new
        // kit will stand and then moves that point to the kit's end. Rounding guards against a
        // position such as 6.9999 turning into 69.
        const int b10 = static_cast<int>(std::lround(spawner->getTopRightPos().x * 10));
        spawner->SpawnGround();
        on[b10] = {spawner->kits[0].isSpawned, spawner->kits[1].isSpawned, spawner->kits[2].isSpawned};
        const std::string name = spawner->lastSpawned->name();
        SCOPED_TRACE(b10);
        // The gaps between these three ranges are deliberate: at 170 tiers 0 and 1 are both on and
        // at 370 tiers 1 and 2 are, so either template may be drawn there and no name is expected.
        if (b10 < 150) EXPECT_EQ(name, "A");
        if (b10 >= 200 && b10 < 350) EXPECT_EQ(name, "B");
        if (b10 >= 400) EXPECT_EQ(name, "C");
    }
    // 70 is the first attach point past tier 0's start of 30. Kits are 5 long, so the points go up
    // in steps of 50: 170 falls where the first two windows overlap and 370 where the last two do.
    EXPECT_EQ(on[70], (std::vector<bool>{true, false, false}));
    EXPECT_EQ(on[170], (std::vector<bool>{true, true, false}));
    EXPECT_EQ(on[220], (std::vector<bool>{false, true, false}));  // 200 reached: tier 0 went off
    EXPECT_EQ(on[370], (std::vector<bool>{false, true, true}));
    EXPECT_EQ(on[420], (std::vector<bool>{false, false, true}));
    EXPECT_EQ(on[520], (std::vector<bool>{false, false, true}));  // the last tier stays on past its stop
    // Holds the index of the tier that switched on last, so it stays at 2 once the third tier is
    // on.
    EXPECT_EQ(spawner->lastAddedKitIndex, 2);
}

// One tier switching on with the given transition chances; the roll is forced.
struct RollCase {
    // One chance per transition of the tier, in order. The bands lie one after another: a roll
    // takes the first transition for which the sum of chances so far is greater than the roll.
    // With 30 and 40 that is 1..29 for the first, 30..69 for the second and none from 70 on.
    std::vector<int> chances;
    int roll;
    int taken;  // -1: none
};

// Adds the parameter to the ordinary spawner fixture, so these cases get the same reset of static
// state and the same course helpers.
class TransitionRollTest : public GroundSpawnerTest, public ::testing::WithParamInterface<RollCase> {};

TEST_P(TransitionRollTest, ATransitionIsTakenOnlyWhenTheRollFallsInItsBand) {
    const RollCase& c = GetParam();
    GameObject* start = KitTemplate("Start", 2.0f);
    GameObject* a = KitTemplate("A", 4.0f);
    GameObject* b = KitTemplate("B", 4.0f);
    std::vector<GameObject*> entries, kitsOf;
    Build([&](GroundSpawner& g) {
        g.startingPlatform = start;
        g.preSpawnedKits = 1;
        // Start and A end at x 6, score 60, which is past tier 0's stop of 55 and past tier 1's
        // start of 50. The next call therefore switches tier 1 on and tier 0 off, leaving B as the
        // only ordinary kit that can be drawn.
        g.kits = {Tier(0, 55, {a}), Tier(50, 1e9f, {b})};
        for (size_t j = 0; j < c.chances.size(); ++j) {
            const std::string n = std::to_string(j);
            TransitionArea t;
            t.transitionChance = c.chances[j];
            t.toTransitionArea = entries.emplace_back(KitTemplate("Entry" + n, 2.0f));
            t.fromTransitionArea = KitTemplate("Exit" + n, 2.0f);
            t.transitionPlatforms = {kitsOf.emplace_back(KitTemplate("T" + n, 4.0f))};
            // Far longer than the course laid here, so the exit piece cannot appear and change the
            // expected list.
            t.transitionDistance = 1000;
            g.kits[1].transitions.push_back(t);
        }
    });
    spawner->Init();  // Start, then A: the attach point is at 60, inside tier 1's window
    ASSERT_EQ(Course(), (std::vector<std::string>{"Start", "A"}));

    // Has to come directly before the call under test. Init has already drawn from the generator,
    // and any other draw in between would use up the forced roll.
    Random::InitState(SeedRolling(c.roll));
    spawner->SpawnGround();

    EXPECT_EQ(spawner->transitionType, c.taken);
    EXPECT_EQ(spawner->lastAddedKitIndex, 1);
    if (c.taken < 0) {
        EXPECT_EQ(spawner->transitionDifficulty, -1);
        EXPECT_EQ(Course(), (std::vector<std::string>{"Start", "A", "B"}));
        return;
    }
    const std::string n = std::to_string(c.taken);
    EXPECT_EQ(spawner->transitionDifficulty, 1);
    // The start of the transition is kept as a score, 60, while the entry piece below is checked
    // in world units, at x 6.
    EXPECT_FLOAT_EQ(spawner->transitionStart, 60.0f);
    // The entry piece sits on the old attach point and the kit of this call is the transition's.
    EXPECT_EQ(Course(), (std::vector<std::string>{"Start", "A", "Entry" + n, "T" + n}));
    EXPECT_EQ(spawner->toTransitions[1][static_cast<size_t>(c.taken)]->transform()->position().x, 6.0f);
}

// The values sit on the edges of the bands: 29 and 30 on either side of the first sum, 69 and 70
// on either side of the second. A chance of 100 is taken even on the highest roll, a chance of 0
// has an empty band so that roll 1 goes to the second transition, and an empty list takes none.
INSTANTIATE_TEST_SUITE_P(Bands, TransitionRollTest,
                         ::testing::Values(RollCase{{30, 40}, 1, 0}, RollCase{{30, 40}, 29, 0},
                                           RollCase{{30, 40}, 30, 1}, RollCase{{30, 40}, 69, 1},
                                           RollCase{{30, 40}, 70, -1}, RollCase{{30, 40}, 99, -1},
                                           RollCase{{100}, 1, 0}, RollCase{{100}, 99, 0},
                                           RollCase{{0, 50}, 1, 1}, RollCase{{}, 50, -1}));

TEST_F(GroundSpawnerTest, TheExitComesOnTheFirstAttachPointStrictlyBeyondTheTransitionDistance) {
    GameObject* start = KitTemplate("Start", 2.0f);
    GameObject* a = KitTemplate("A", 4.0f);
    GameObject* b = KitTemplate("B", 4.0f);
    GameObject* t = KitTemplate("T", 4.0f);
    Build([&](GroundSpawner& g) {
        g.startingPlatform = start;
        g.preSpawnedKits = 1;
        g.kits = {Tier(0, 55, {a}), Tier(50, 1e9f, {b})};
        TransitionArea tr;
        tr.transitionChance = 100;
        tr.toTransitionArea = KitTemplate("Entry", 2.0f);
        tr.fromTransitionArea = KitTemplate("Exit", 2.0f);
        tr.transitionPlatforms = {t};
        tr.transitionDistance = 100;
        g.kits[1].transitions = {tr};
    });
    spawner->Init();
    // Started at 60 (entry 60..80), kits end at 120 and 160: 160 is not beyond 60 + 100.
    for (int k = 0; k < 4; ++k) spawner->SpawnGround();
    // The four calls work from scores 60, 120, 160 and 200. The first lays Entry and T, the next
    // two a T each, and only the fourth is past 160, so it lays Exit and then an ordinary B in the
    // same call.
    EXPECT_EQ(Course(), (std::vector<std::string>{"Start", "A", "Entry", "T", "T", "T", "Exit", "B"}));
    const auto pieces = spawner->ActivePieces();
    EXPECT_FLOAT_EQ(pieces[6]->transform()->position().x, 20.0f);
    // Both indices go back to -1 in the call that lays the exit, which is why that call can
    // already draw B from the tier.
    EXPECT_EQ(spawner->transitionType, -1);
    EXPECT_EQ(spawner->transitionDifficulty, -1);
}

TEST_F(GroundSpawnerTest, TransitionPiecesAddAPieceOfTheirOwnAndAreHiddenBehindTheRun) {
    GameObject* start = KitTemplate("Start", 2.0f);
    GameObject* a = KitTemplate("A", 4.0f);
    GameObject* b = KitTemplate("B", 4.0f);
    GameObject* t = KitTemplate("T", 4.0f);
    Build([&](GroundSpawner& g) {
        g.startingPlatform = start;
        g.preSpawnedKits = 1;
        // The entry piece ends at x 8, so with 5 units of lingering it is due to go once the score
        // is past 130. The run further down stops at 141, as it climbs from 81 in steps of ten.
        g.platformLingeringDistance = 5.0f;
        g.kits = {Tier(0, 55, {a}), Tier(50, 1e9f, {b})};
        TransitionArea tr;
        tr.transitionChance = 100;
        tr.toTransitionArea = KitTemplate("Entry", 2.0f);
        tr.fromTransitionArea = KitTemplate("Exit", 2.0f);
        tr.transitionPlatforms = {t};
        tr.transitionDistance = 1000;
        g.kits[1].transitions = {tr};
    });
    spawner->Init();
    // Passing A (ends at 6) adds the entry and a T in one call; passing the entry (8) adds one more.
    SetScore(61);
    Frame();
    Frame();
    EXPECT_EQ(Course(), (std::vector<std::string>{"Start", "A", "Entry", "T"}));
    SetScore(81);
    Frame();
    Frame();
    EXPECT_EQ(Course(), (std::vector<std::string>{"Start", "A", "Entry", "T", "T"}));
    // Well past the entry: hidden (not pooled: it is the transition's one entry piece).
    RunTo(13.5f);
    Frame();
    GameObject* entry = spawner->toTransitions[1][0].get();
    EXPECT_FALSE(entry->activeSelf());
    // If the entry piece were in either idle pool it could be drawn as an ordinary kit while the
    // spawner still holds it in toTransitions for the next transition.
    for (const RecycleList* pool : {&spawner->activeSpeedPlatformStack, &spawner->activeTransitionStack})
        EXPECT_EQ(std::find(pool->Pool.begin(), pool->Pool.end(), entry), pool->Pool.end());
}

TEST_F(GroundSpawnerTest, TheTutorialKitLeadsEachNewCourseUntilTheTutorialIsPlayed) {
    // The fixture marks the tutorial as played, so the tests that need the tutorial kit have to
    // turn that off before Init.
    GroundSpawner::SetFtueLevelPlayed(false);
    GameObject* start = KitTemplate("Start", 2.0f);
    GameObject* a = KitTemplate("A", 4.0f);
    GameObject* tutorial = KitTemplate("Tutorial", 10.0f);
    Build([&](GroundSpawner& g) {
        g.startingPlatform = start;
        g.ftueKit = tutorial;
        g.preSpawnedKits = 3;
        g.kits = {Tier(0, 1e9f, {a})};
    });

    // Not in the sanctuary: only at the start of a round.
    GameController::currentState = GameStates::MAIN_MENU;
    spawner->Init();
    EXPECT_EQ(Course(), (std::vector<std::string>{"Start", "A", "A", "A"}));
    EXPECT_FALSE(GroundSpawner::ftueKitInstance);

    GameController::currentState = GameStates::SOR;
    spawner->Init();
    // The tutorial kit takes one of the three pre-spawned places, so only two A kits follow it.
    EXPECT_EQ(Course(), (std::vector<std::string>{"Start", "Tutorial", "A", "A"}));
    // A plain pointer to the first copy, kept because the static reference moves on to the next
    // copy when another Init lays one.
    GameObject* first = GroundSpawner::ftueKitInstance.get();
    ASSERT_NE(first, nullptr);
    EXPECT_TRUE(GroundSpawner::ftueKitSpawned);
    // Never registered.
    for (const auto& r : spawner->speedPlatformStack[0].Pool) EXPECT_NE(r.get(), first);

    // A reset alone lays no second one; each Init allows one more, always a new copy.
    spawner->Reset();
    // The mark that the kit has been laid survives Reset and is lifted by Init, so a reset in the
    // middle of a round goes straight to ordinary kits.
    EXPECT_EQ(Course(), (std::vector<std::string>{"Start", "A", "A", "A"}));
    spawner->Init();
    EXPECT_EQ(Course(), (std::vector<std::string>{"Start", "Tutorial", "A", "A"}));
    EXPECT_NE(GroundSpawner::ftueKitInstance.get(), first);
    EXPECT_FALSE(first->activeSelf()) << "the older copy stays hidden";

    // The game state is still SOR here, so the played flag alone keeps the tutorial kit away.
    GroundSpawner::SetFtueLevelPlayed(true);
    spawner->Init();
    EXPECT_EQ(Course(), (std::vector<std::string>{"Start", "A", "A", "A"}));
}

TEST_F(GroundSpawnerTest, ThePassedTutorialKitJoinsTheIdlePoolAndComesBackAsAnOrdinaryKit) {
    GroundSpawner::SetFtueLevelPlayed(false);
    GameObject* start = KitTemplate("Start", 2.0f);
    GameObject* a = KitTemplate("A", 4.0f);
    Build([&](GroundSpawner& g) {
        g.startingPlatform = start;
        g.ftueKit = KitTemplate("Tutorial", 4.0f);
        g.preSpawnedKits = 1;
        g.platformLingeringDistance = 1.0f;
        g.kits = {Tier(0, 1e9f, {a})};
    });
    spawner->Init();
    GameObject* tutorial = GroundSpawner::ftueKitInstance.get();
    ASSERT_NE(tutorial, nullptr);
    RunTo(8.0f);  // past the tutorial kit's end (6) + 1
    Frame();
    EXPECT_FALSE(tutorial->activeSelf());
    // In spite of its name this list holds the hidden kits waiting to be drawn, not those on the
    // course. The tutorial copy is in no registry, so its place here is what lets a later draw
    // find it.
    const auto& idle = spawner->activeSpeedPlatformStack.Pool;
    EXPECT_NE(std::find(idle.begin(), idle.end(), tutorial), idle.end());
}

TEST_F(GroundSpawnerTest, ClearPlatformsHidesEverythingEmptiesThePoolsAndStopsTheSequences) {
    GroundSpawner::SetFtueLevelPlayed(false);
    GameObject* start = KitTemplate("Start", 2.0f);
    GameObject* a = KitTemplate("A", 4.0f);
    GameObject* b = KitTemplate("B", 4.0f);
    Build([&](GroundSpawner& g) {
        g.startingPlatform = start;
        g.ftueKit = KitTemplate("Tutorial", 4.0f);
        g.preSpawnedKits = 4;
        g.platformLingeringDistance = 2.0f;
        // Both tiers are on from score 50 and the transition is certain, so the course already
        // holds the tutorial kit, an open transition and its kits before it is cleared. Each thing
        // the clearing has to undo has then really been set.
        g.kits = {Tier(0, 1e9f, {a}), Tier(50, 1e9f, {b})};
        TransitionArea tr;
        tr.transitionChance = 100;
        tr.toTransitionArea = KitTemplate("Entry", 2.0f);
        tr.fromTransitionArea = KitTemplate("Exit", 2.0f);
        tr.transitionPlatforms = {KitTemplate("T", 4.0f)};
        tr.transitionDistance = 1000;
        g.kits[1].transitions = {tr};
    });
    spawner->Init();
    RunTo(12.0f);
    // Makes sure something is waiting in the idle pools; if they were already empty, the zero
    // counts after clearing would prove nothing.
    ASSERT_GT(spawner->activeSpeedPlatformStack.Count() + spawner->activeTransitionStack.Count(), 0);

    spawner->ClearPlatforms();
    EXPECT_TRUE(Course().empty());
    EXPECT_EQ(spawner->activeSpeedPlatformStack.Count(), 0);
    EXPECT_EQ(spawner->activeTransitionStack.Count(), 0);
    EXPECT_FALSE(spawner->lastSpawned);
    EXPECT_EQ(spawner->lastAddedKitIndex, 0);
    EXPECT_EQ(spawner->transitionType, -1);
    EXPECT_EQ(spawner->transitionDifficulty, -1);
    for (const auto& tier : spawner->kits) EXPECT_FALSE(tier.isSpawned);
    // A sequence still running could lay or recycle a piece after the course is gone, so none may
    // be left.
    EXPECT_EQ(scene->sequences().Count(), 0u);
    // The run going on adds nothing.
    RunTo(200.0f);
    EXPECT_TRUE(Course().empty());
    // The registries keep their instances for the next course.
    EXPECT_GT(spawner->speedPlatformStack[0].Count(), 0);
}

TEST_F(GroundSpawnerTest, BeforeTheFirstInitClearingAndResettingOnlyHideALeftoverTutorialKit) {
    GameObject* start = KitTemplate("Start", 2.0f);
    Build([&](GroundSpawner& g) {
        g.startingPlatform = start;
        g.kits = {Tier(0, 1e9f, {KitTemplate("A", 4.0f)})};
    });
    GameObject* leftover = scene->CreateGameObject("Tutorial");
    // The reference is static, so it can still point at a kit when a spawner has not been
    // initialised yet. Setting it by hand stands for that case.
    GroundSpawner::ftueKitInstance = leftover;
    spawner->ClearPlatforms();
    EXPECT_FALSE(leftover->activeSelf());
    spawner->Reset();
    EXPECT_TRUE(Course().empty());
    // Reset lays a course only after a first Init. Here it prepares no copies and leaves the
    // spawner uninitialised, so the first Init still does its full work.
    EXPECT_TRUE(spawner->speedPlatformStack.empty());
    EXPECT_FALSE(spawner->initialised);
}

TEST_F(GroundSpawnerTest, ADebugKitReplacesEveryKitAndSwitchesTiersOff) {
    GameObject* start = KitTemplate("Start", 2.0f);
    Build([&](GroundSpawner& g) {
        g.startingPlatform = start;
        g.debugKit = KitTemplate("Debug", 3.0f);
        g.preSpawnedKits = 4;
        g.kits = {Tier(0, 1e9f, {KitTemplate("A", 4.0f)})};
    });
    spawner->Init();
    EXPECT_EQ(Course(), (std::vector<std::string>{"Start", "Debug", "Debug", "Debug", "Debug"}));
    EXPECT_EQ(spawner->speedPlatformStack.size(), 1u);
    // Tier 0's window starts at 0, so without the debug kit it would be on from the first piece.
    EXPECT_FALSE(spawner->kits[0].isSpawned);
    // The prepared copy is never drawn (the idle pool only fills from pieces coming back).
    EXPECT_EQ(spawner->speedPlatformStack[0].Count(), 5);
}

TEST_F(GroundSpawnerTest, APieceWithoutAnEndPointIsReportedAndItsCollidersGiveTheAttachPoint) {
    GameObject* start = KitTemplate("Start", 2.0f);
    GameObject* broken = KitTemplate("Broken", 0.0f, 0.0f, /*withEndPoint=*/false);
    // Adds a part with a box collider to the broken template. The size is the full width and
    // height, so an edge lies half of it from the centre: x 6 with width 2 reaches to 7.
    auto box = [&](const char* name, Vector3 at, Vector2 size) {
        GameObject* g = assets.CreateGameObject(name, broken->transform());
        g->transform()->SetLocalPosition(at);
        g->AddComponent<BoxCollider2D>()->SetSize(size);
    };
    box("Low", {6, -1, 0}, {2, 2});   // right edge 7, top 0
    box("High", {3, 2, 0}, {2, 2});   // right edge 4: left of the corner already taken
    box("Last", {7.5f, 1, 0}, {1, 4});  // right edge 8, top 3
    Build([&](GroundSpawner& g) {
        g.startingPlatform = start;
        g.preSpawnedKits = 1;
        g.kits = {Tier(0, 1e9f, {broken})};
    });
    spawner->Init();
    ASSERT_EQ(Course(), (std::vector<std::string>{"Start", "Broken"}));
    // Init has read this piece's attach point once, and that reading gives the one report. The
    // call below is a second reading, which is why the count then goes to 2.
    EXPECT_EQ(Logged("Missing EndPoint on kit!"), 1);
    const Vector2 at = spawner->getTopRightPos();  // the kit stands at x 2
    // The corner goes from (7, 0) at Low, past High which does not reach as far right, to (8, 3)
    // at Last. The kit stands at x 2, so the attach point is (10, 3).
    EXPECT_FLOAT_EQ(at.x, 10.0f);
    EXPECT_FLOAT_EQ(at.y, 3.0f);
    EXPECT_EQ(Logged("Missing EndPoint on kit!"), 2) << "reported at every reading";
}

TEST_F(GroundSpawnerTest, MissingEditorDataIsReportedByFieldAndLaysNothing) {
    const struct {
        const char* says;
        std::function<void(GroundSpawner&)> configure;
    } cases[] = {
        {"startingPlatform is not set", [&](GroundSpawner& g) { g.kits = {Tier(0, 1, {KitTemplate("A", 1)})}; }},
        {"kits is empty", [&](GroundSpawner& g) { g.startingPlatform = KitTemplate("S", 1); }},
        {"kits/1/junglePlatforms has no kit template",
         [&](GroundSpawner& g) {
             g.startingPlatform = KitTemplate("S", 1);
             // The first tier is sound and the second has only a null entry, so the reported path
             // must carry index 1. A list holding nothing but null counts as having no template.
             g.kits = {Tier(0, 1, {KitTemplate("A", 1)}), Tier(0, 1, {nullptr})};
         }},
        {"kits/0/transitions/0/fromTransitionArea is not set",
         [&](GroundSpawner& g) {
             g.startingPlatform = KitTemplate("S", 1);
             g.kits = {Tier(0, 1, {KitTemplate("A", 1)})};
             TransitionArea t;
             t.toTransitionArea = KitTemplate("E", 1);
             t.transitionPlatforms = {KitTemplate("T", 1)};
             g.kits[0].transitions = {t};
         }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.says);
        // Moves the start of the log count forward for each case, so a report from an earlier case
        // cannot be counted again.
        logStart = LogSystem::LastSeq();
        Build(c.configure);
        spawner->Init();
        EXPECT_EQ(Logged(std::string("GroundSpawner on 'Course': ") + c.says), 1);
        EXPECT_TRUE(Course().empty());
        EXPECT_FALSE(spawner->initialised);
    }
}

TEST_F(GroundSpawnerTest, TheNearestActiveKitIsTheOneUnderOrClosestToAPosition) {
    GameObject* start = KitTemplate("Start", 2.0f);
    Build([&](GroundSpawner& g) {
        g.startingPlatform = start;
        g.preSpawnedKits = 2;
        g.kits = {Tier(0, 1e9f, {KitTemplate("A", 4.0f)})};
        // A second template with the same name, so the expected answers do not depend on which one
        // the generator draws.
        g.kits[0].junglePlatforms.emplace_back(KitTemplate("A", 4.0f));
    });
    EXPECT_EQ(spawner->NearestActiveKitName({1, 0, 0}), "");
    spawner->Init();
    EXPECT_EQ(spawner->NearestActiveKitName({1, 0, 0}), "Start");
    EXPECT_EQ(spawner->NearestActiveKitName({-5, 0, 0}), "Start");
    EXPECT_EQ(spawner->NearestActiveKitName({3, 0, 0}), "A");
    // The course is Start from 0 to 2 and two kits from 2 to 10. Positions beyond either end get
    // the closest piece instead of an empty name.
    EXPECT_EQ(spawner->NearestActiveKitName({40, 0, 0}), "A");
    // On the joint both pieces are at distance 0: the one further left counts, wherever it
    // stands among the spawner's children.
    EXPECT_EQ(spawner->NearestActiveKitName({2, 0, 0}), "Start");
    // Moves Start behind the kits in the child order. An answer that took the first piece found at
    // distance 0 would now change to A.
    spawner->defaultKit->transform()->SetAsLastSibling();
    EXPECT_EQ(spawner->NearestActiveKitName({2, 0, 0}), "Start");
    spawner->ClearPlatforms();
    EXPECT_EQ(spawner->NearestActiveKitName({1, 0, 0}), "");
}

}  // namespace
}  // namespace tw::test
