/*
 * Follows one pooled particle effect from Get through its burst and back into the pool, where the
 * next Get finds the same object.
 */
#include <gtest/gtest.h>

#include "platform/scene/scene.h"
#include "platform/scene/time.h"
#include "util/pool_manager.h"
#include "util/pool_pfx.h"

namespace tw {
namespace {

TEST(PoolPFXTest, AnEffectGoesBackToItsPoolWhenItsParticlesAreGone) {
    Time::Reset();
    Scene scene;
    Scene assets("assets", Scene::Kind::Assets);
    PoolManager::Reset();
    GameObject* puff = assets.CreateGameObject("Puff");
    auto* ps = puff->AddComponent<ParticleSystem>();
    ps->looping = false;
    ps->duration = 0.2f;
    // With no steady emission and no looping, only the burst makes particles, so the effect can
    // come to an end.
    ps->rateOverTime = 0;
    ps->bursts = {ParticleBurst{0, 8, 1, 0.01f}};
    ps->startLifetime = MinMaxCurve(0.3f);
    puff->AddComponent<PoolPFX>()->pfx = ps;

    GameObject* fx = PoolManager::Get(puff);
    ASSERT_NE(fx, nullptr);
    EXPECT_NE(fx->GetComponent<PoolPFX>()->pfx.get(), ps);  // points into the copy
    scene.Frame(1.0f / 60.0f);
    EXPECT_TRUE(fx->activeSelf());
    EXPECT_TRUE(fx->GetComponent<ParticleSystem>()->IsAlive());
    // Emission lasts at most 0.2 s and a particle 0.3 s, so about 30 frames are enough; the limit
    // of 60 keeps a failure from looping forever.
    for (int i = 0; i < 60 && fx->activeSelf(); ++i) scene.Frame(1.0f / 60.0f);
    EXPECT_FALSE(fx->activeSelf());  // hidden and pooled once the burst has died out
    EXPECT_EQ(PoolManager::Get(puff), fx);
    PoolManager::Reset();
}

}  // namespace
}  // namespace tw
