/*
 * Runs one set of tests on both the stack and the queue through a typed fixture, then a last test
 * on their differing order. Objects enter through Recycle and leave through RetrieveOrCreate,
 * which passes over destroyed entries and copies the template if nothing live turns up. Unlike a
 * pool with unique entries, these keep an object once for each push, so the same object can be
 * handed out twice.
 */
#include <gtest/gtest.h>

#include "platform/base/log.h"
#include "pool_fixture.h"
#include "util/recycle_queue.h"
#include "util/recycle_stack.h"

namespace tw::test {
namespace {

// What the stack and the queue share; only their order differs.
template <class Pool>
class RecycleContainerTest : public PoolFixture {};
using Containers = ::testing::Types<RecycleStack, RecycleQueue>;
TYPED_TEST_SUITE(RecycleContainerTest, Containers);

TYPED_TEST(RecycleContainerTest, RecycleHidesAndKeepsEveryPush) {
    TypeParam pool;
    // The base class depends on the template parameter, so fixture members are reached through
    // `this->`.
    GameObject* a = this->Copy("A");
    pool.Recycle(a);
    pool.Recycle(a);  // no check for duplicates
    EXPECT_FALSE(a->activeSelf());
    EXPECT_EQ(pool.Count(), 2);
}

TYPED_TEST(RecycleContainerTest, RecyclingNothingWarnsAndKeepsNothing) {
    TypeParam pool;
    // Marks the log position first, so that only lines written by this Recycle are counted.
    const uint64_t before = LogSystem::LastSeq();
    pool.Recycle(nullptr);
    EXPECT_EQ(pool.Count(), 0);
    auto lines = LogSystem::Since(before, LogLevel::Warning);
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_EQ(lines[0].level, LogLevel::Warning);
    EXPECT_NE(lines[0].text.find("null"), std::string::npos);
}

TYPED_TEST(RecycleContainerTest, NewCopiesKeepTheTemplatesStateAndReusedOnesShow) {
    TypeParam pool;
    // An inactive template separates the two paths: a new copy stays hidden like it, while a
    // reused one is switched on regardless.
    this->prefab->SetActive(false);
    GameObject* fresh = pool.RetrieveOrCreate(this->prefab);
    EXPECT_FALSE(fresh->activeSelf());
    pool.Recycle(fresh);
    EXPECT_EQ(pool.RetrieveOrCreate(this->prefab), fresh);
    EXPECT_TRUE(fresh->activeInHierarchy());
    EXPECT_EQ(pool.Count(), 0);
}

TYPED_TEST(RecycleContainerTest, TheWorldSpaceFlagOnlyShapesNewCopies) {
    TypeParam pool;
    GameObject* parent = this->scene.CreateGameObject("Parent");
    parent->transform()->SetPosition({10, 0, 0});
    // The template sits at (1, 0, 0).
    GameObject* local = pool.RetrieveOrCreate(this->prefab, parent->transform(), false);
    // With the flag false the template's (1, 0, 0) becomes the local place, which puts the copy at
    // world x 11.
    EXPECT_EQ(local->transform()->localPosition(), Vector3(1, 0, 0));
    // With the flag true the template's place holds in world space, so under the parent at x 10
    // the local x is -9.
    GameObject* world = pool.RetrieveOrCreate(this->prefab, parent->transform(), true);
    EXPECT_EQ(world->transform()->position(), Vector3(1, 0, 0));
    EXPECT_EQ(world->transform()->parent(), parent->transform());

    // A reused copy moves under the parent keeping its local place, flag or not.
    GameObject* reused = this->Copy("Reused");
    reused->transform()->SetPosition({5, 0, 0});
    pool.Recycle(reused);
    // If the flag counted here, the object would stay at world x 5; its kept local 5 plus the
    // parent's 10 gives 15.
    EXPECT_EQ(pool.RetrieveOrCreate(this->prefab, parent->transform(), true), reused);
    EXPECT_EQ(reused->transform()->localPosition(), Vector3(5, 0, 0));
    EXPECT_EQ(reused->transform()->position(), Vector3(15, 0, 0));
}

TYPED_TEST(RecycleContainerTest, APositionIsAWorldPosition) {
    TypeParam pool;
    GameObject* parent = this->scene.CreateGameObject("Parent");
    parent->transform()->SetPosition({10, 0, 0});
    GameObject* fresh = pool.RetrieveOrCreate(this->prefab, Vector3(2, 2, 0), parent->transform());
    EXPECT_EQ(fresh->transform()->position(), Vector3(2, 2, 0));
    EXPECT_EQ(fresh->transform()->parent(), parent->transform());
    pool.Recycle(fresh);
    // No parent is named this time, yet the position still has to hold in world space, whatever
    // parent the copy had before.
    EXPECT_EQ(pool.RetrieveOrCreate(this->prefab, Vector3(-3, 0, 0)), fresh);
    EXPECT_EQ(fresh->transform()->position(), Vector3(-3, 0, 0));
}

TYPED_TEST(RecycleContainerTest, DestroyedEntriesAreSkipped) {
    TypeParam pool;
    // Dead entries lie on both sides of the live one, so each container meets one first: the stack
    // `dead2`, the queue `dead1`.
    GameObject* dead1 = this->Copy("Dead1");
    GameObject* alive = this->Copy("Alive");
    GameObject* dead2 = this->Copy("Dead2");
    pool.Recycle(dead1);
    pool.Recycle(alive);
    pool.Recycle(dead2);
    this->scene.DestroyImmediate(dead1);
    this->scene.DestroyImmediate(dead2);
    EXPECT_EQ(pool.RetrieveOrCreate(this->prefab), alive);
    EXPECT_EQ(pool.Count(), 1);  // the dead entry on the far side is not looked at yet
    // This take drops the remaining dead entry, finds nothing else and falls back to a copy of the
    // template.
    GameObject* fresh = pool.RetrieveOrCreate(this->prefab);
    ASSERT_NE(fresh, nullptr);
    EXPECT_EQ(fresh->name(), "Kit");
    EXPECT_EQ(pool.Count(), 0);
}

TYPED_TEST(RecycleContainerTest, ForceCreateAndClearLeaveThePoolAndObjectsAlone) {
    TypeParam pool;
    GameObject* a = this->Copy("A");
    pool.Recycle(a);
    GameObject* forced = pool.ForceCreate(this->prefab);
    EXPECT_NE(forced, a);
    EXPECT_EQ(pool.Count(), 1);
    pool.Clear();
    EXPECT_EQ(pool.Count(), 0);
    // Flushed first, so that a destruction still pending would show up in `destroyed`.
    this->scene.FlushDestroyed();
    EXPECT_TRUE(this->destroyed.empty());
}

TYPED_TEST(RecycleContainerTest, EmptyDestroysNewestFirst) {
    TypeParam pool;
    for (const char* n : {"A", "B", "C"}) pool.Recycle(this->Copy(n));
    pool.Empty();
    EXPECT_EQ(pool.Count(), 0);
    this->scene.FlushDestroyed();
    // The queue also destroys from its newest end, the reverse of the order in which it gives
    // objects back.
    EXPECT_EQ(this->destroyed, (std::vector<std::string>{"C", "B", "A"}));
}

using RecycleOrderTest = PoolFixture;

TEST_F(RecycleOrderTest, TheStackGivesBackTheNewestAndTheQueueTheOldest) {
    RecycleStack stack;
    RecycleQueue queue;
    GameObject* a = Copy("A");
    GameObject* b = Copy("B");
    GameObject* c = Copy("C");
    for (GameObject* g : {a, b, c}) stack.Recycle(g);
    EXPECT_EQ(stack.RetrieveOrCreate(prefab), c);
    EXPECT_EQ(stack.RetrieveOrCreate(prefab), b);
    // The stack still holds `a`, which does not matter as it is not used again. Queuing b, c, a
    // makes the expected order differ from the order of creation.
    for (GameObject* g : {b, c}) queue.Recycle(g);
    queue.Recycle(a);
    EXPECT_EQ(queue.RetrieveOrCreate(prefab), b);
    EXPECT_EQ(queue.RetrieveOrCreate(prefab), c);
    EXPECT_EQ(queue.RetrieveOrCreate(prefab), a);
}

}  // namespace
}  // namespace tw::test
