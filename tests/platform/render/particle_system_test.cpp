// Particles: how many are born and die, bursts, stopping, reading and writing them.
#include <gtest/gtest.h>

#include "platform/render/particle_system.h"
#include "platform/render/register_render.h"
#include "platform/scene/scene.h"
#include "platform/scene/time.h"

namespace tw::test {
namespace {

// Simulated time moves where a test calls Step, Update or Simulate itself, so births and deaths
// can be counted exactly. The static Time values are reset first, because one test sets them by
// hand.
class ParticleTest : public ::testing::Test {
protected:
    void SetUp() override {
        RegisterRenderComponents();
        Time::Reset();
    }
    // Gives a quiet system to start from. Adding the component to an active object starts it, so
    // it is stopped and emptied; with rate 0 nothing is born until a test sets a rate or bursts,
    // or calls Emit. The long duration keeps a loop from starting over during a run. Callers
    // change the settings before Play.
    ParticleSystem* Make() {
        ParticleSystem* ps = scene.CreateGameObject("Sparks")->AddComponent<ParticleSystem>();
        ps->Stop();
        ps->Clear();
        ps->rateOverTime = 0;
        ps->startLifetime = 1.0f;
        ps->startSpeed = 0.0f;
        ps->duration = 100;
        return ps;
    }
    static void Run(ParticleSystem* ps, int steps, float dt = 0.1f) {
        for (int i = 0; i < steps; ++i) ps->Step(dt);
    }
    Scene scene{"particles"};
};

TEST_F(ParticleTest, BirthsAndDeathsFollowRateAndLifetime) {
    const struct {
        float rate, lifetime;
        int steps;
        // First row: one birth a step, and those of steps 1 to 7 are dead by step 10. Third row:
        // only the 2 from step 1 have reached their third step after birth, in step 4.
        uint64_t born, died;
    } cases[] = {
        // Rate 10 at 0.1 s steps is one a step; a life of 0.25 s ends in the third step after birth.
        {10, 0.25f, 10, 10, 7},
        {10, 5.0f, 10, 10, 0},
        {25, 0.25f, 4, 10, 2},  // 2.5 a step: 2, 3, 2, 3
        {0, 1.0f, 10, 0, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "rate " << c.rate << " life " << c.lifetime);
        ParticleSystem* ps = Make();
        ps->rateOverTime = c.rate;
        ps->startLifetime = c.lifetime;
        ps->Play();
        Run(ps, c.steps);
        EXPECT_EQ(ps->totalBorn(), c.born);
        EXPECT_EQ(ps->totalDied(), c.died);
        // The living are the born less the dead, so no particle may vanish uncounted.
        EXPECT_EQ(ps->particleCount(), static_cast<int>(c.born - c.died));
    }
}

TEST_F(ParticleTest, BurstsCyclesAndTheCap) {
    ParticleSystem* ps = Make();
    ps->startLifetime = 50.0f;
    // Time, count, cycles and interval: the first goes off at 0, 0.2 and 0.4 with 5 particles, the
    // second once at 0.35 with 7, which makes 22.
    ps->bursts = {{0.0f, 5, 3, 0.2f}, {0.35f, 7, 1, 0.1f}};
    ps->Play();
    Run(ps, 1);
    EXPECT_EQ(ps->totalBorn(), 5u);  // the first burst at time 0
    Run(ps, 9);                      // to 1.0 s: 0.2, 0.35 and 0.4 went off
    EXPECT_EQ(ps->totalBorn(), 5u * 3 + 7);
    ParticleSystem* capped = Make();
    capped->startLifetime = 50.0f;
    capped->maxParticles = 8;
    // Emit works without Play, and the cap cuts the 20 down to 8.
    capped->Emit(20);
    EXPECT_EQ(capped->particleCount(), 8);
}

// Few or many bursts, each counts its own cycles, and a loop starts them all again.
TEST_F(ParticleTest, EveryBurstCountsItsCyclesHoweverManyThereAre) {
    for (int bursts : {1, 4, 5, 9}) {
        SCOPED_TRACE(testing::Message() << bursts << " bursts");
        ParticleSystem* ps = Make();
        ps->startLifetime = 50.0f;
        // Ten steps of 0.1 s fill one loop. With nine bursts the last goes off at 0.4 and 0.7, so
        // both its cycles still fit.
        ps->duration = 1.0f;
        ps->looping = true;
        ps->bursts.clear();
        uint64_t perLoop = 0;
        for (int i = 0; i < bursts; ++i) {
            // Burst i: i + 1 particles, twice, at 0.05 i and 0.05 i + 0.3.
            ps->bursts.push_back({0.05f * i, i + 1, 2, 0.3f});
            // With 4 bursts this comes to 2 + 4 + 6 + 8 = 20.
            perLoop += 2u * static_cast<uint64_t>(i + 1);
        }
        ps->Play();
        Run(ps, 10);  // the first loop
        EXPECT_EQ(ps->totalBorn(), perLoop);
        Run(ps, 10);  // the second
        EXPECT_EQ(ps->totalBorn(), 2 * perLoop);
    }
}

TEST_F(ParticleTest, StopLetsParticlesDieAndIsAliveFollows) {
    ParticleSystem* ps = Make();
    ps->rateOverTime = 10;
    // A life of 0.35 s ends in the fourth step after birth: the last particle, born in step 5, is
    // still there after step 7 and gone by step 9.
    ps->startLifetime = 0.35f;
    ps->Play();
    Run(ps, 5);
    EXPECT_TRUE(ps->IsAlive());
    ps->Stop();
    uint64_t born = ps->totalBorn();
    Run(ps, 2);
    EXPECT_EQ(ps->totalBorn(), born);  // no more births
    EXPECT_TRUE(ps->IsAlive());        // the last ones still fly
    Run(ps, 3);
    EXPECT_EQ(ps->particleCount(), 0);
    EXPECT_FALSE(ps->IsAlive());
    EXPECT_EQ(ps->totalDied(), born);
    ps->Play();
    Run(ps, 1);
    EXPECT_EQ(ps->particleCount(), 1);
    // A plain Stop lets living particles finish; this one drops them at once.
    ps->Stop(true, ParticleSystemStopBehavior::StopEmittingAndClear);
    EXPECT_EQ(ps->particleCount(), 0);
    EXPECT_FALSE(ps->IsAlive());
}

TEST_F(ParticleTest, NonLoopingSystemStopsAfterItsDuration) {
    ParticleSystem* ps = Make();
    ps->looping = false;
    ps->duration = 0.5f;
    // 0.5 s at 10 a second gives 5 births, then emission ends by itself. With 0.15 s to live, the
    // last particle is gone two steps later.
    ps->rateOverTime = 10;
    ps->startLifetime = 0.15f;
    ps->Play();
    Run(ps, 5);
    EXPECT_FALSE(ps->isEmitting());
    Run(ps, 3);
    EXPECT_EQ(ps->totalBorn(), 5u);
    EXPECT_FALSE(ps->IsAlive());
}

TEST_F(ParticleTest, GetAndSetParticles) {
    ParticleSystem* ps = Make();
    ps->startLifetime = 10.0f;
    ps->startSpeed = 2.0f;
    // Each particle gets a mix of the two, so its red and blue add up to 1.
    ps->startColor = MinMaxGradient(Color::red(), Color::blue());
    ps->Emit(4);
    std::vector<Particle> parts;
    ASSERT_EQ(ps->GetParticles(parts), 4);
    for (const Particle& p : parts) {
        EXPECT_NEAR(p.velocity.magnitude(), 2.0f, 1e-4f);
        EXPECT_FLOAT_EQ(p.startColor.g, 0.0f);  // between red and blue
        EXPECT_NEAR(p.startColor.r + p.startColor.b, 1.0f, 1e-5f);
    }
    parts[0].position = {5, 6, 0};
    parts[0].velocity = {0, 0, 0};
    parts[1].remainingLifetime = 0;  // dies on the way in
    // Takes the first 3 of the 4, and one of those has no life left, so 2 remain.
    ps->SetParticles(parts, 3);
    EXPECT_EQ(ps->particleCount(), 2);
    std::vector<Particle> back;
    ps->GetParticles(back);
    EXPECT_FLOAT_EQ(back[0].position.x, 5);
    // The velocity was set to zero, so half a second takes life from the particle but leaves it in
    // place.
    ps->Step(0.5f);
    ps->GetParticles(back);
    EXPECT_FLOAT_EQ(back[0].position.y, 6);
    EXPECT_NEAR(back[0].remainingLifetime, parts[0].remainingLifetime - 0.5f, 1e-5f);
}

TEST_F(ParticleTest, LocalParticlesFollowTheEmitterWorldOnesStay) {
    for (auto space : {ParticleSystemSimulationSpace::Local, ParticleSystemSimulationSpace::World}) {
        ParticleSystem* ps = Make();
        ps->simulationSpace = space;
        // With a point shape and no speed, the particle is born at the emitter and stays there.
        ps->shapeType = ParticleSystemShapeType::Point;
        ps->startLifetime = 10.0f;
        ps->Emit(1);
        ps->transform()->SetPosition({10, 0, 0});
        // No step has run since the move, so the bounds have to take in the emitter's new place at
        // once for local particles.
        Bounds b = ps->bounds();
        float expected = space == ParticleSystemSimulationSpace::Local ? 10.0f : 0.0f;
        EXPECT_NEAR(b.center.x, expected, 1e-4f);
    }
}

TEST_F(ParticleTest, GravityAndUnscaledTime) {
    ParticleSystem* ps = Make();
    ps->gravityModifier = 1.0f;
    ps->startLifetime = 10.0f;
    ps->Emit(1);
    Run(ps, 10);  // one second of falling from rest: v = -9.81
    std::vector<Particle> parts;
    ps->GetParticles(parts);
    EXPECT_NEAR(parts[0].velocity.y, -9.81f, 1e-3f);

    // With the game paused, only a system on unscaled time moves on.
    ParticleSystem* scaled = Make();
    ParticleSystem* unscaled = Make();
    unscaled->useUnscaledTime = true;
    for (ParticleSystem* p : {scaled, unscaled}) {
        p->rateOverTime = 10;
        p->Play();
    }
    // Update picks one of these two clocks, which is why it is called below in place of Step. Five
    // updates of 0.1 s at rate 10 give 5 births.
    Time::deltaTime = 0.0f;
    Time::unscaledDeltaTime = 0.1f;
    for (int i = 0; i < 5; ++i) {
        scaled->Update();
        unscaled->Update();
    }
    EXPECT_EQ(scaled->totalBorn(), 0u);
    EXPECT_EQ(unscaled->totalBorn(), 5u);
}

// A pooled puff: hidden when done, shown again for the next one.
TEST_F(ParticleTest, PlayOnAwakePlaysAgainEachTimeTheObjectIsActivated) {
    const struct {
        bool playOnAwake;
        bool playing;  // after each activation
    } cases[] = {{true, true}, {false, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.playOnAwake ? "playOnAwake" : "no playOnAwake");
        GameObject* puff = scene.CreateGameObject("Puff");
        // Inactive before the component is added, so the settings are in place by the first
        // activation.
        puff->SetActive(false);
        auto* ps = puff->AddComponent<ParticleSystem>();
        ps->playOnAwake = c.playOnAwake;
        ps->looping = false;
        ps->duration = 0.3f;
        ps->rateOverTime = 0;
        ps->startLifetime = 0.2f;
        ps->bursts = {{0.0f, 6, 1, 0.01f}};
        for (int round = 1; round <= 3; ++round) {
            SCOPED_TRACE(testing::Message() << "activation " << round);
            puff->SetActive(true);
            EXPECT_EQ(ps->isPlaying(), c.playing);
            Run(ps, 6);  // the burst, and every particle gone
            // totalBorn runs on across activations: 6, 12, 18. The 0.6 s of a round outlast both
            // the duration of 0.3 s and the lives of 0.2 s.
            EXPECT_EQ(ps->totalBorn(), c.playing ? 6u * round : 0u);
            EXPECT_FALSE(ps->IsAlive());
            puff->SetActive(false);
        }
    }
}

TEST_F(ParticleTest, ReactivatedMidPlayStartsAfresh) {
    GameObject* fx = scene.CreateGameObject("Smoke");
    // Made on an active object and without Make, so it is already playing when Run starts.
    auto* ps = fx->AddComponent<ParticleSystem>();
    ps->rateOverTime = 10;
    ps->startLifetime = 5.0f;
    ps->startDelay = 0.15f;
    Run(ps, 5);
    ASSERT_GT(ps->particleCount(), 0);
    fx->SetActive(false);
    fx->SetActive(true);
    EXPECT_TRUE(ps->isPlaying());
    EXPECT_EQ(ps->particleCount(), 0);  // not last time's smoke at the new place
    EXPECT_FLOAT_EQ(ps->time(), 0.0f);
    // 0.1 s is still inside the delay of 0.15 s; two more steps take it past.
    Run(ps, 1);
    EXPECT_EQ(ps->particleCount(), 0);  // the start delay counts again
    Run(ps, 2);
    EXPECT_GT(ps->particleCount(), 0);
}

// The system itself, its children and grandchildren, active or not; or only itself.
TEST_F(ParticleTest, ControlReachesEverySystemBelowOrOnlyItself) {
    // Empty carries no system, so reaching Mist means searching on through an object that has
    // none. Mist is inactive as well.
    GameObject* root = scene.CreateGameObject("Splash");
    GameObject* drops = scene.CreateGameObject("Drops", root->transform());
    GameObject* none = scene.CreateGameObject("Empty", root->transform());
    GameObject* mist = scene.CreateGameObject("Mist", none->transform());
    mist->SetActive(false);
    // Filled in the order root, drops, mist; the indexes below rely on it.
    std::vector<ParticleSystem*> all;
    for (GameObject* g : {root, drops, mist}) {
        auto* ps = g->AddComponent<ParticleSystem>();
        ps->playOnAwake = false;
        ps->rateOverTime = 0;
        ps->startLifetime = 5.0f;
        all.push_back(ps);
    }
    // Takes the state query as a member function pointer, so one loop can count playing, paused or
    // stopped systems.
    auto count = [&](bool (ParticleSystem::*flag)() const) {
        int n = 0;
        for (ParticleSystem* ps : all) n += (ps->*flag)() ? 1 : 0;
        return n;
    };
    all[0]->Stop();  // the active ones started when they were made
    EXPECT_EQ(count(&ParticleSystem::isPlaying), 0);
    // false keeps the call to the system itself; the default takes in everything below it.
    all[0]->Play(false);
    EXPECT_EQ(count(&ParticleSystem::isPlaying), 1);
    all[0]->Play();
    EXPECT_EQ(count(&ParticleSystem::isPlaying), 3);
    all[0]->Pause();
    EXPECT_EQ(count(&ParticleSystem::isPaused), 3);
    all[0]->Stop();
    EXPECT_EQ(count(&ParticleSystem::isStopped), 3);
    EXPECT_FALSE(all[0]->IsAlive());
    // Emitting works on a stopped system in an inactive object too.
    all[2]->Emit(2);
    EXPECT_FALSE(all[0]->IsAlive(false));
    EXPECT_TRUE(all[0]->IsAlive());  // the inactive grandchild still holds particles
    all[1]->Emit(1);
    all[0]->Clear(false);
    // 1 + 2: clearing the root alone leaves the particles of the others.
    EXPECT_EQ(all[1]->particleCount() + all[2]->particleCount(), 3);
    all[0]->Clear();
    EXPECT_EQ(all[1]->particleCount() + all[2]->particleCount(), 0);
    all[0]->Simulate(0.5f);  // restarts and runs all three
    EXPECT_EQ(count(&ParticleSystem::isPlaying), 3);
    // The clocks read just the simulated 0.5 s, because Simulate began again from 0.
    for (ParticleSystem* ps : all) EXPECT_NEAR(ps->time(), 0.5f, 1e-4f);
}

}  // namespace
}  // namespace tw::test
