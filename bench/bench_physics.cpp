// The physics step on a course-sized world: static ground boxes in kits, triggers (coins, water,
// vines), a moving platform, two runners, some debris and a short rope. Target: under 0.2 ms per
// fixed step on one core.
#include <benchmark/benchmark.h>

#include <memory>
#include <string>
#include <vector>

#include "platform/physics/box_collider2d.h"
#include "platform/physics/circle_collider2d.h"
#include "platform/physics/edge_collider2d.h"
#include "platform/physics/physics2d.h"
#include "platform/physics/physics_world.h"
#include "platform/physics/rigidbody2d.h"
#include "platform/physics/spring_joint2d.h"
#include "platform/scene/layers.h"
#include "platform/scene/scene.h"
#include "platform/scene/time.h"

namespace tw {
namespace {

// Builds a repeatable physics course in code and measures stepping it and casting into it. The
// constructor defines the layers, then makes the scene and the world over it, and then fills them
// through Add, which also counts the objects. Drive applies the movement that does not come from
// the simulation and has to run before each FixedStep. Both benchmarks first play 100 such steps
// so that bodies have landed; one then times further steps, the other leaves the world still and
// times casts from the first runner.
struct Course {
    // The scene is declared before the world, which is built on a reference to it: members are
    // destroyed in reverse order, so the world goes first.
    std::unique_ptr<Scene> scene;
    std::unique_ptr<PhysicsWorld> world;
    // Borrowed pointers to components of the scene's objects, kept so that Drive can reach them
    // without a search.
    std::vector<Rigidbody2D*> runners;
    std::vector<Rigidbody2D*> debris;
    GameObject* platform = nullptr;
    int objects = 0;
    int step = 0;

    // Positions are world coordinates even under a parent: kit pieces are passed k * 30 plus their
    // own offset although the kit itself stands at k * 30. The layer has to be one of the names
    // defined in the constructor.
    GameObject* Add(const std::string& name, Vector2 at, const char* layer, Transform* parent = nullptr) {
        GameObject* g = scene->CreateGameObject(name, parent);
        g->transform()->SetPosition(Vector3(at));
        g->SetLayer(layer);
        ++objects;
        return g;
    }

    Course() {
        Time::Reset();
        // The order matters: counted from 0, "Player" is number 8, the index passed to SetCollides
        // below. Inserting a name before it would change which layer ignores itself.
        Layers::Define({"Default", "Ground", "NoJumpCollision", "Death", "Water", "Vine", "Sand", "SlowMo", "Player",
                        "Rope", "Lava", "Jackpot", "UI", "Open", "Closed", "Ignore Raycast"});
        scene = std::make_unique<Scene>("bench");
        PhysicsSettings s;
        s.SetCollides(8, 8, false);  // Player with Player
        world = std::make_unique<PhysicsWorld>(*scene, s);
        // 24 kits of 10 ground pieces each, every kit under its own root: 240 static boxes.
        for (int k = 0; k < 24; ++k) {
            GameObject* kit = Add("Kit" + std::to_string(k), {k * 30.0f, 0}, "Default");
            for (int i = 0; i < 10; ++i) {
                // Pieces 3 and 7 of a kit become thin ledges at height 2.5; the other eight are
                // ground boxes with their tops at y = 0.
                bool ledge = i % 4 == 3;
                GameObject* g = Add("Piece", {k * 30.0f + i * 3.0f, ledge ? 2.5f : -0.5f},
                                    ledge ? "NoJumpCollision" : "Ground", kit->transform());
                g->AddComponent<BoxCollider2D>()->SetSize({2.5f, ledge ? 0.4f : 1.0f});
            }
            // Two triggers per kit: a coin and a pool, vine or sand patch.
            GameObject* coin = Add("Coin", {k * 30.0f + 7.0f, 1.5f}, "Default", kit->transform());
            auto* c = coin->AddComponent<CircleCollider2D>();
            c->SetRadius(0.4f);
            c->SetIsTrigger(true);
            static const char* zones[] = {"Water", "Vine", "Sand"};
            // The zone layers take turns by kit, so 24 kits give 8 of each kind.
            GameObject* zone = Add("Zone", {k * 30.0f + 19.0f, 0.5f}, zones[k % 3], kit->transform());
            auto* z = zone->AddComponent<BoxCollider2D>();
            z->SetSize({2, 2});
            z->SetIsTrigger(true);
        }
        GameObject* terrain = Add("Terrain", {0, -3}, "Ground");
        auto* edge = terrain->AddComponent<EdgeCollider2D>();
        std::vector<Vector2> pts;
        // 21 points make 20 segments from x = 0 to 720, the length of 24 kits, zigzagging by 0.5
        // below the ground pieces to catch what drops through the gaps.
        for (int i = 0; i <= 20; ++i) pts.push_back({i * 36.0f, (i % 2) * 0.5f});
        edge->SetPoints(pts);
        // It gets a collider but no Rigidbody2D, as Drive moves it through its transform.
        platform = Add("MovingPlatform", {15, 4}, "Ground");
        platform->AddComponent<BoxCollider2D>()->SetSize({3, 0.5f});
        for (int i = 0; i < 2; ++i) {
            GameObject* g = Add("Player" + std::to_string(i + 1), {2.0f + i, 1.0f}, "Player");
            g->AddComponent<BoxCollider2D>()->SetSize({0.8f, 1.2f});
            auto* rb = g->AddComponent<Rigidbody2D>();
            // Keeps the box upright, so contacts cannot tip the runner over.
            rb->SetFreezeRotation(true);
            rb->SetGravityScale(2.5f);
            runners.push_back(rb);
        }
        for (int i = 0; i < 8; ++i) {
            GameObject* g = Add("Rock", {10.0f + i * 20.0f, 3.0f}, "Death");
            g->AddComponent<CircleCollider2D>()->SetRadius(0.5f);
            debris.push_back(g->AddComponent<Rigidbody2D>());
        }
        // A rope of 6 segments hanging from the first runner.
        GameObject* ropeParent = Add("Rope Parent", {0, 0}, "Default");
        // The first segment is tied to the runner and each later one to the segment before it,
        // which makes a chain.
        Rigidbody2D* previous = runners[0];
        for (int i = 0; i < 6; ++i) {
            GameObject* seg = Add("Rope Segment (" + std::to_string(i) + ")", {2.0f, 2.0f + i * 0.5f}, "Rope",
                                  ropeParent->transform());
            seg->AddComponent<CircleCollider2D>()->SetRadius(0.1f);
            auto* spring = seg->AddComponent<SpringJoint2D>();
            spring->SetConnectedBody(previous);
            // Equal to the 0.5 spacing of the segments, so the links between them start at rest
            // length; the first one starts 1 unit above the runner and pulls.
            spring->SetDistance(0.5f);
            spring->SetFrequency(4);
            // No body is added by hand, so this relies on the joint having brought a Rigidbody2D
            // with it.
            previous = seg->GetComponent<Rigidbody2D>();
        }
    }

    // What the game does around each step: runners run, the platform moves by its transform.
    void Drive() {
        ++step;
        for (Rigidbody2D* rb : runners) {
            Vector2 v = rb->velocity();
            // Only the horizontal speed is forced; the vertical part is kept so that gravity and
            // contacts still act.
            rb->SetVelocity({8.0f, v.y});
            // The benchmark library picks the number of steps, so runners are sent back before the
            // course ends at 720, or once they have fallen below it.
            if (rb->position().x > 700 || rb->position().y < -20) rb->SetPosition({2, 2});
        }
        // Every 300 steps, 6 seconds at 0.02, the rocks are lifted back to their starting places
        // so that they fall again instead of lying still for the rest of the run.
        if (step % 300 == 0)
            for (size_t i = 0; i < debris.size(); ++i) debris[i]->SetPosition({10.0f + i * 20.0f, 3.0f});
        // Swings between y = 2 and y = 6, one full cycle taking about 314 steps.
        platform->transform()->SetPosition({15, 4 + 2 * std::sin(step * 0.02f), 0});
    }
};

void BM_PhysicsFixedStep(benchmark::State& state) {
    Course course;
    for (int i = 0; i < 100; ++i) {  // settle first
        course.Drive();
        course.world->FixedStep(0.02f);
    }
    for (auto _ : state) {
        // Drive is inside the timed loop, so its small cost is part of the figure.
        course.Drive();
        course.world->FixedStep(0.02f);
    }
    // The constructor adds 331 objects: 24 kits of 13, then 19 others. The touching count is a
    // snapshot after the last step, not an average.
    state.counters["objects"] = course.objects;
    state.counters["bodies"] = course.world->bodyCount();
    state.counters["touching"] = course.world->touchingCount();
}
BENCHMARK(BM_PhysicsFixedStep)->Unit(benchmark::kMicrosecond);

// The casts a runner makes in one fixed step: the ground probe, the jump sweep and a landing ray.
void BM_PhysicsRunnerQueries(benchmark::State& state) {
    Course course;
    for (int i = 0; i < 100; ++i) {
        course.Drive();
        course.world->FixedStep(0.02f);
    }
    // Masks are looked up by layer name, so the Course, which defines the names, has to exist
    // first. Neither mask holds "Player", which keeps the runner's own box out of the results.
    LayerMask ground = LayerMask::GetMask({"Ground", "NoJumpCollision"});
    LayerMask sweep = LayerMask::GetMask({"Ground", "Death", "NoJumpCollision"});
    Rigidbody2D* rb = course.runners[0];
    for (auto _ : state) {
        // The world is not stepped in this loop, so the casts repeat from one spot.
        Vector2 p = rb->position();
        benchmark::DoNotOptimize(Physics2D::BoxCast(p, {0.8f, 1.2f}, 0, {0, -1}, 0.25f, ground));
        // (0.6, 0.8) has length 1, so 0.3 is the true distance swept, forward and up.
        benchmark::DoNotOptimize(Physics2D::BoxCast(p, {0.8f, 1.2f}, 0, {0.6f, 0.8f}, 0.3f, sweep));
        // Starts 1.5 above the runner's centre and ends 3 ahead of it and 2.5 below it.
        benchmark::DoNotOptimize(Physics2D::Raycast(p + Vector2(0, 1.5f), {0.6f, -0.8f}, 5, ground));
    }
}
BENCHMARK(BM_PhysicsRunnerQueries)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace tw
