/*
 * Checks the life cycle of pooled objects: Get or ForceCreate hands out a copy of a template,
 * Recycle hides it and stores it, and a later Get returns the same object. Pools are static and
 * keyed by object name, so a copy finds its way back through its name alone. The fixture resets
 * them around each test so that no pool carries objects over from another test's scene.
 */
#include <gtest/gtest.h>

#include "platform/base/log.h"
#include "pool_fixture.h"
#include "util/pool_manager.h"

namespace tw::test {
namespace {

class PoolManagerTest : public PoolFixture {
protected:
    void SetUp() override {
        PoolFixture::SetUp();
        PoolManager::Reset();
        coin = assets.CreateGameObject("Coin");
    }
    // The pools are emptied while the scenes still exist; these are fixture members and are
    // destroyed only after TearDown.
    void TearDown() override {
        PoolManager::Reset();
        PoolFixture::TearDown();
    }
    GameObject* coin = nullptr;
};

TEST_F(PoolManagerTest, WhatGetHandsOutGoesBackAndComesOutAgain) {
    GameObject* g = PoolManager::Get(coin);
    ASSERT_NE(g, nullptr);
    EXPECT_EQ(g->name(), "Coin");
    // The template lives in the asset scene, but its copy is created in the live one.
    EXPECT_EQ(g->scene(), &scene);
    const uint64_t before = LogSystem::LastSeq();
    PoolManager::Recycle(g);
    EXPECT_TRUE(LogSystem::Since(before, LogLevel::Warning).empty());
    EXPECT_FALSE(g->activeSelf());
    EXPECT_EQ(PoolManager::stacks().at("Coin").Count(), 1);
    EXPECT_EQ(PoolManager::Get(coin, Vector3(0, 4, 0)), g);
    EXPECT_TRUE(g->activeSelf());
    EXPECT_EQ(g->transform()->position(), Vector3(0, 4, 0));
}

struct Wakes : Behaviour {
    static inline int awoken = 0;
    void Awake() override { ++awoken; }
};

// Prewarm takes a target size, not a number to add: with one copy pooled and a target of 3 it
// makes 2, and a second call makes none.
TEST_F(PoolManagerTest, PrewarmedCopiesWaitHiddenAndAsleepUnderTheCopiesAlreadyThere) {
    coin->AddComponent<Wakes>();
    Wakes::awoken = 0;
    GameObject* used = PoolManager::Get(coin);
    ASSERT_EQ(Wakes::awoken, 1);
    PoolManager::Recycle(used);

    EXPECT_EQ(PoolManager::Prewarm(coin, 3), 2) << "the pool held one already";
    EXPECT_EQ(PoolManager::Prewarm(coin, 3), 0);
    auto& pool = PoolManager::stacks().at("Coin").Pool;
    ASSERT_EQ(pool.size(), 3u);
    // The loop stops before the last entry because that is the used copy. Objects are taken from
    // the end, so the prewarmed ones must lie beneath it.
    for (size_t i = 0; i + 1 < pool.size(); ++i) {
        GameObject* copy = pool[i].get();
        ASSERT_NE(copy, nullptr);
        EXPECT_EQ(copy->name(), "Coin");
        EXPECT_FALSE(copy->activeSelf());
        EXPECT_EQ(copy->transform()->parent(), nullptr);
    }
    EXPECT_EQ(Wakes::awoken, 1) << "nothing in a prewarmed copy wakes before it is taken";

    EXPECT_EQ(PoolManager::Get(coin), used) << "the copy used before comes out first";
    GameObject* fresh = PoolManager::Get(coin, Vector3(2, 3, 0));
    EXPECT_NE(fresh, used);
    EXPECT_TRUE(fresh->activeInHierarchy());
    EXPECT_EQ(fresh->transform()->position(), Vector3(2, 3, 0));
    // Only the fresh copy adds to the count. The used one woke when it was first made and does not
    // wake again on reuse.
    EXPECT_EQ(Wakes::awoken, 2) << "a prewarmed copy wakes when it is first taken";
}

TEST_F(PoolManagerTest, TakenObjectsAreNamedExactlyAsTheirTemplate) {
    // A copy that sits in the Coin pool under another name comes out as "Coin" again.
    GameObject* stray = Copy("Coin(renamed)");
    PoolManager::Get(coin);  // makes the pool
    // Goes straight to the stack, because PoolManager::Recycle looks for a pool by the object's
    // name and would find none for this one.
    PoolManager::stacks().at("Coin").Recycle(stray);
    EXPECT_EQ(PoolManager::Get(coin), stray);
    EXPECT_EQ(stray->name(), "Coin");
}

TEST_F(PoolManagerTest, RecyclingAnObjectWithoutAPoolIsRefused) {
    GameObject* g = Copy("Stranger");
    const uint64_t before = LogSystem::LastSeq();
    // No Get or ForceCreate has made a pool named Stranger, so the call logs one error and leaves
    // the object as it was.
    PoolManager::Recycle(g);
    auto lines = LogSystem::Since(before, LogLevel::Error);
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_EQ(lines[0].text,
              "Trying to recycle object through PoolManager that wasn't created through it. Object name is Stranger");
    EXPECT_TRUE(g->activeSelf());  // neither hidden
    EXPECT_EQ(PoolManager::stacks().count("Stranger"), 0u);  // nor pooled
}

// The name is the only key, so a request for one template can return a copy of another, with that
// other template's components.
TEST_F(PoolManagerTest, TemplatesWithTheSameNameShareAPool) {
    GameObject* twin = assets.CreateGameObject("Coin");
    twin->AddComponent<DestroyJournal>();
    GameObject* g = PoolManager::Get(twin);
    PoolManager::Recycle(g);
    EXPECT_EQ(PoolManager::Get(coin), g);
    EXPECT_NE(g->GetComponent<DestroyJournal>(), nullptr);  // still the twin's copy
    EXPECT_EQ(PoolManager::stacks().size(), 1u);
}

TEST_F(PoolManagerTest, ForceCreateMakesThePoolSoTheCopyCanReturn) {
    GameObject* parent = scene.CreateGameObject("Parent");
    GameObject* g = PoolManager::ForceCreate(coin, parent->transform());
    EXPECT_EQ(g->transform()->parent(), parent->transform());
    // The pool exists but is empty, since the new copy was handed out and not stored. Without the
    // pool, the Recycle below would be refused.
    EXPECT_EQ(PoolManager::stacks().at("Coin").Count(), 0);
    PoolManager::Recycle(g);
    EXPECT_EQ(PoolManager::stacks().at("Coin").Count(), 1);
    // A copy is waiting in the pool at this point, yet ForceCreate passes it over and makes a new
    // one.
    EXPECT_NE(PoolManager::ForceCreate(coin), g);
}

TEST_F(PoolManagerTest, GetUnderAParentPassesTheWorldSpaceFlag) {
    GameObject* parent = scene.CreateGameObject("Parent");
    parent->transform()->SetPosition({10, 0, 0});
    coin->transform()->SetPosition({1, 0, 0});
    // With the flag true the copy keeps its template's world position of 1. Without it, the 1 is
    // taken as local to the parent at 10, giving 11.
    EXPECT_EQ(PoolManager::Get(coin, parent->transform(), true)->transform()->position(), Vector3(1, 0, 0));
    EXPECT_EQ(PoolManager::Get(coin, parent->transform())->transform()->position(), Vector3(11, 0, 0));
}

}  // namespace
}  // namespace tw::test
