/*
 * Exercises a pool that keeps game objects in a list: Recycle hides an object and stores it, and
 * the RetrieveOrCreate calls hand a stored one back or copy the template when no live entry is
 * left. The fixture supplies the template `prefab`, the live `scene`, the Copy helper and the
 * `destroyed` names. Tests compare raw pointers, the `created` result and the remaining count to
 * tell a reused object from a new one. An object taken out leaves the list, so it must be recycled
 * again before it can be reused.
 */
#include <gtest/gtest.h>

#include <map>

#include "platform/base/random.h"
#include "pool_fixture.h"
#include "util/recycle_list.h"

namespace tw::test {
namespace {

using RecycleListTest = PoolFixture;

TEST_F(RecycleListTest, TakingFromAnEmptyListMakesAnUnpooledCopyInTheTemplatesState) {
    prefab->SetActive(false);
    RecycleList list;
    // Starts at the opposite of the expected result, here and in the tests below, so the check
    // fails if the call never writes it.
    bool created = false;
    GameObject* g = list.RetrieveOrCreate(prefab, Vector3(4, 5, 0), created);
    ASSERT_NE(g, nullptr);
    EXPECT_TRUE(created);
    EXPECT_EQ(g->scene(), &scene);  // copied out of the asset scene into the live one
    EXPECT_NE(g, prefab);
    EXPECT_FALSE(g->activeSelf());  // left as the template is
    EXPECT_EQ(g->transform()->position(), Vector3(4, 5, 0));
    EXPECT_EQ(list.Count(), 0);
}

TEST_F(RecycleListTest, ReusesTheLastEntryUnderTheParentAtThePosition) {
    RecycleList list;
    GameObject* a = Copy("A");
    GameObject* b = Copy("B");
    GameObject* parent = scene.CreateGameObject("Parent");
    // Off the origin, so that world and local places differ: if (3, 3, 0) were applied as a local
    // place, the world position would read (13, 3, 0).
    parent->transform()->SetPosition({10, 0, 0});
    list.Recycle(a);
    list.Recycle(b);
    EXPECT_FALSE(a->activeSelf());
    EXPECT_FALSE(b->activeSelf());

    bool created = true;
    GameObject* g = list.RetrieveOrCreate(prefab, Vector3(3, 3, 0), created, parent->transform());
    EXPECT_EQ(g, b);
    EXPECT_FALSE(created);
    EXPECT_TRUE(b->activeInHierarchy());
    EXPECT_EQ(b->transform()->parent(), parent->transform());
    EXPECT_EQ(b->transform()->position(), Vector3(3, 3, 0));
    // Stops the test before `list[0]` if the count is wrong. The entry left is the older one, so
    // the take came from the end.
    ASSERT_EQ(list.Count(), 1);
    EXPECT_EQ(list[0], a);
}

TEST_F(RecycleListTest, AReusedCopyKeepsItsLocalPlaceUnderANewParent) {
    RecycleList list;
    GameObject* a = Copy("A");
    a->transform()->SetLocalPosition({1, 2, 0});
    list.Recycle(a);
    GameObject* parent = scene.CreateGameObject("Parent");
    parent->transform()->SetPosition({10, 0, 0});
    // With no position argument only the parent changes: local (1, 2, 0) is kept and the object
    // ends up at world (11, 2, 0).
    EXPECT_EQ(list.RetrieveOrCreate(prefab, parent->transform()), a);
    EXPECT_EQ(a->transform()->localPosition(), Vector3(1, 2, 0));
}

TEST_F(RecycleListTest, DestroyedEntriesAreSkipped) {
    RecycleList list;
    GameObject* alive = Copy("Alive");
    list.Recycle(alive);
    // These go in after the live entry and so are met first. The take has to drop both to reach
    // it, which is why the count ends at 0.
    for (const char* n : {"Dead1", "Dead2"}) {
        GameObject* dead = Copy(n);
        list.Recycle(dead);
        scene.DestroyImmediate(dead);
    }
    bool created = true;
    EXPECT_EQ(list.RetrieveOrCreate(prefab, Vector3(), created), alive);
    EXPECT_FALSE(created);
    EXPECT_EQ(list.Count(), 0);
}

TEST_F(RecycleListTest, OnlyDestroyedEntriesGiveANewCopyAndAnEmptyList) {
    RecycleList list;
    for (const char* n : {"Dead1", "Dead2"}) {
        GameObject* dead = Copy(n);
        list.Recycle(dead);
        scene.DestroyImmediate(dead);
    }
    bool created = false;
    GameObject* g = list.RetrieveOrCreate(prefab, Vector3(2, 0, 0), created);
    ASSERT_NE(g, nullptr);
    EXPECT_TRUE(created);
    EXPECT_TRUE(g->activeInHierarchy());
    EXPECT_EQ(g->transform()->position(), Vector3(2, 0, 0));
    EXPECT_EQ(list.Count(), 0);
}

TEST_F(RecycleListTest, EntriesAreUnique) {
    RecycleList list;
    GameObject* a = Copy("A");
    list.Recycle(a);
    list.Recycle(a);
    EXPECT_EQ(list.Count(), 1);

    GameObject* shown = Copy("Shown");
    list.AddUniqueObjectToPool(shown);
    list.AddUniqueObjectToPool(shown);
    EXPECT_EQ(list.Count(), 2);
    EXPECT_TRUE(shown->activeSelf());  // added, not hidden

    list.RemoveFromPool(a);
    // Removing an object that is no longer held changes nothing.
    list.RemoveFromPool(a);
    ASSERT_EQ(list.Count(), 1);
    EXPECT_EQ(list[0], shown);
}

TEST_F(RecycleListTest, IndexingOnlyReads) {
    RecycleList list;
    GameObject* a = Copy("A");
    list.Recycle(a);
    // The assignment compiles but lands on a returned value, not on the stored entry.
    list[0] = Copy("Other");
    EXPECT_EQ(list[0], a);
}

TEST_F(RecycleListTest, RandomTakingPicksAnyEntry) {
    RecycleList list;
    GameObject* copies[] = {Copy("A"), Copy("B"), Copy("C")};
    std::map<GameObject*, int> picks;
    for (int i = 0; i < 600; ++i) {
        for (GameObject* g : copies) list.Recycle(g);
        ++picks[list.RetrieveOrCreateRandom(prefab)];
        // Drops the two entries not taken, so each round starts from the same three.
        list.Clear();
    }
    // A copy of the template would appear here as a further key, so three keys mean that the picks
    // came from the pool.
    ASSERT_EQ(picks.size(), 3u);
    for (GameObject* g : copies) EXPECT_NEAR(picks[g], 200, 50) << g->name();
}

TEST_F(RecycleListTest, RandomTakingSkipsDestroyedEntries) {
    for (uint64_t seed = 1; seed <= 30; ++seed) {
        // Different seeds vary which entry is tried first, while the result has to be the one live
        // entry at index 2.
        Random::InitState(seed);
        RecycleList list;
        GameObject* alive = nullptr;
        for (int i = 0; i < 4; ++i) {
            GameObject* g = Copy("C" + std::to_string(i));
            list.Recycle(g);
            if (i == 2) alive = g;
        }
        // Relies on a destroyed object's entry staying in the list, so indices 0 to 3 remain valid
        // throughout the loop.
        for (int i = 0; i < 4; ++i)
            if (list[i] != alive) scene.DestroyImmediate(list[i].get());
        bool created = true;
        EXPECT_EQ(list.RetrieveOrCreateRandom(prefab, Vector3(), created), alive) << seed;
        EXPECT_FALSE(created);
    }
}

TEST_F(RecycleListTest, ForcedRandomTakingLeavesThePoolAlone) {
    RecycleList list;
    list.Recycle(Copy("A"));
    list.Recycle(Copy("B"));
    bool created = false;
    GameObject* g = list.RetrieveOrCreateRandom(prefab, Vector3(0, 7, 0), created, nullptr, true);
    EXPECT_TRUE(created);
    // Copies of the template are named "Kit", so the name alone shows that neither A nor B was
    // taken.
    EXPECT_EQ(g->name(), "Kit");
    EXPECT_EQ(g->transform()->position(), Vector3(0, 7, 0));
    EXPECT_EQ(list.Count(), 2);
}

TEST_F(RecycleListTest, ForceCreateIsNeverPooled) {
    RecycleList list;
    list.Recycle(Copy("A"));
    GameObject* g = list.ForceCreate(prefab);
    EXPECT_EQ(g->name(), "Kit");
    EXPECT_EQ(list.Count(), 1);
}

TEST_F(RecycleListTest, EmptyDestroysLastFirstAndClearDestroysNothing) {
    RecycleList list;
    GameObject* a = Copy("A");
    list.Recycle(a);
    list.Recycle(Copy("B"));
    list.Recycle(Copy("C"));
    // Taken while the object is alive: it turns false on destruction, whereas the raw pointer `a`
    // could not be checked afterwards.
    Ref<GameObject> ref(a);

    RecycleList other;
    GameObject* kept = Copy("Kept");
    other.Recycle(kept);
    other.Clear();
    EXPECT_EQ(other.Count(), 0);

    list.Empty();
    EXPECT_EQ(list.Count(), 0);
    // Carries out pending destruction before the names and `ref` are checked.
    scene.FlushDestroyed();
    EXPECT_EQ(destroyed, (std::vector<std::string>{"C", "B", "A"}));
    EXPECT_FALSE(ref);
    EXPECT_EQ(scene.Find("Kept", true), kept);
}

}  // namespace
}  // namespace tw::test
