/*
 * Exercises the transform hierarchy of a Scene: world and local placement, reparenting, Euler
 * angles, lookup by path, and how activity and component searches follow the parent chain. Each
 * test builds a small tree through CreateGameObject, changes one link or flag and reads the result
 * from both ends of the link. The scene owns the objects, so the raw pointers held by the tests
 * stay usable while the fixture's scene lives. Vectors are compared with a tolerance because
 * rotations go through floating-point arithmetic.
 */
#include <gtest/gtest.h>

#include "platform/scene/scene.h"
#include "platform/scene/time.h"

namespace tw {
namespace {

void ExpectNear(Vector3 a, Vector3 b, float eps = 1e-4f) {
    EXPECT_NEAR(a.x, b.x, eps);
    EXPECT_NEAR(a.y, b.y, eps);
    EXPECT_NEAR(a.z, b.z, eps);
}

class TransformTest : public ::testing::Test {
protected:
    void SetUp() override { Time::Reset(); }
    Scene scene;
};

TEST_F(TransformTest, WorldAndLocalThroughARotatedScaledParent) {
    Transform* parent = scene.CreateGameObject("P")->transform();
    parent->SetLocalPosition({10, 0, 0});
    parent->SetLocalEulerAngles({0, 0, 90});
    parent->SetLocalScale({2, 2, 2});
    Transform* child = scene.CreateGameObject("C", parent)->transform();
    child->SetLocalPosition({1, 0, 0});
    // Scaling takes (1,0,0) to (2,0,0), the 90 degree turn takes that to (0,2,0), and the parent's
    // position adds 10 in x.
    ExpectNear(child->position(), {10, 2, 0});  // x axis turned onto y, doubled
    child->SetPosition({10, -4, 0});
    // The inverse undoes these steps backwards: (0,-4,0) from the parent, turned back to (-4,0,0),
    // then halved.
    ExpectNear(child->localPosition(), {-2, 0, 0});
    ExpectNear(parent->InverseTransformPoint(parent->TransformPoint({3, 4, 5})), {3, 4, 5});
    EXPECT_NEAR(child->eulerAngles().z, 90.0f, 1e-3f);
    ExpectNear(child->lossyScale(), {2, 2, 2});
    ExpectNear(child->right(), {0, 1, 0});
}

TEST_F(TransformTest, SetParentKeepsWorldPlacementOnlyWhenAsked) {
    Transform* a = scene.CreateGameObject("A")->transform();
    a->SetLocalPosition({5, 5, 0});
    a->SetLocalEulerAngles({0, 0, 45});
    Transform* b = scene.CreateGameObject("B")->transform();
    b->SetLocalPosition({1, 2, 0});
    b->SetParent(a, true);
    ExpectNear(b->position(), {1, 2, 0});
    // B had no rotation in the world, so its local angle has to cancel the parent's 45 degrees.
    EXPECT_NEAR(b->eulerAngles().z, 0.0f, 1e-3f);
    // Detaching with the world placement kept makes the local values (1,2,0) and no rotation
    // again, which is the start the next call needs.
    b->SetParent(nullptr, true);
    b->SetParent(a, false);  // local values kept: the world placement moves with the parent
    ExpectNear(b->localPosition(), {1, 2, 0});
    ExpectNear(b->position(), a->TransformPoint({1, 2, 0}));
    EXPECT_NEAR(b->eulerAngles().z, 45.0f, 1e-3f);
}

TEST_F(TransformTest, EulerRoundTripsForTheAnglesTheGameUses) {
    const Vector3 cases[] = {{0, 0, 0}, {0, 0, 30}, {0, 0, 270}, {10, 20, 30}, {0, 180, 0}, {45, 0, 0}, {0, 90, 15}};
    for (Vector3 e : cases) {
        SCOPED_TRACE(::testing::Message() << e.x << "," << e.y << "," << e.z);
        Quaternion q = Quaternion::Euler(e);
        // Angles are not compared directly, since different Euler triples can describe the same
        // rotation.
        Quaternion back = Quaternion::Euler(q.eulerAngles());
        // A quaternion and its negation are the same rotation, so the dot product may be near 1 or
        // -1.
        EXPECT_GT(std::fabs(Quaternion::Dot(q, back)), 1.0f - 1e-5f);
        ExpectNear(q * Vector3(1, 2, 3), back * Vector3(1, 2, 3), 1e-3f);
    }
}

TEST_F(TransformTest, ChildrenInOrderFindByPathAndCycleRefused) {
    Transform* root = scene.CreateGameObject("Root")->transform();
    Transform* a = scene.CreateGameObject("A", root)->transform();
    Transform* b = scene.CreateGameObject("B", root)->transform();
    Transform* c = scene.CreateGameObject("C", b)->transform();
    EXPECT_EQ(root->GetChild(1), b);
    b->SetAsFirstSibling();
    EXPECT_EQ(root->GetChild(0), b);
    // Moving B to the front pushed A from index 0 to 1.
    EXPECT_EQ(a->GetSiblingIndex(), 1);
    EXPECT_EQ(root->Find("B/C"), c);
    EXPECT_EQ(root->Find("B/Nope"), nullptr);
    EXPECT_EQ(root->Find("C"), nullptr);  // only direct children by plain name
    EXPECT_EQ(scene.Find("Root/B/C"), c->gameObject());
    EXPECT_EQ(scene.Find("C"), c->gameObject());
    root->SetParent(c);  // would make a loop
    // The refused call leaves the tree as it was: Root has no parent and C still sits below it.
    EXPECT_EQ(root->parent(), nullptr);
    EXPECT_TRUE(c->IsChildOf(root));
}

TEST_F(TransformTest, ReparentingUnderAnInactiveParentDeactivates) {
    GameObject* off = scene.CreateGameObject("Off");
    off->SetActive(false);
    GameObject* g = scene.CreateGameObject("G");
    g->transform()->SetParent(off->transform());
    // Only the effective state follows the parent. The object's own flag stays set, so moving it
    // back to the top level makes it active again without another SetActive.
    EXPECT_TRUE(g->activeSelf());
    EXPECT_FALSE(g->activeInHierarchy());
    g->transform()->SetParent(nullptr);
    EXPECT_TRUE(g->activeInHierarchy());
    EXPECT_EQ(scene.Find("G"), g);
    g->SetActive(false);
    EXPECT_EQ(scene.Find("G"), nullptr);  // Find sees active objects only...
    EXPECT_EQ(scene.Find("G", true), g);  // ...unless asked
}

struct Marker : Behaviour {};
// Derives from Marker so that a search for the base type can be checked against a subclass.
struct OtherMarker : Marker {};

TEST_F(TransformTest, ComponentLookupUpAndDownTheHierarchy) {
    GameObject* root = scene.CreateGameObject("Root");
    GameObject* mid = scene.CreateGameObject("Mid", root->transform());
    GameObject* leaf = scene.CreateGameObject("Leaf", mid->transform());
    auto* leafMarker = leaf->AddComponent<OtherMarker>();
    auto* rootMarker = root->AddComponent<Marker>();
    EXPECT_EQ(root->GetComponentInChildren<Marker>(), rootMarker);  // itself first
    EXPECT_EQ(mid->GetComponentInChildren<Marker>(), leafMarker);   // subclasses count
    EXPECT_EQ(leaf->GetComponentInParent<Marker>(), leafMarker);
    EXPECT_EQ(mid->GetComponentInParent<Marker>(), rootMarker);
    EXPECT_EQ(root->GetComponentsInChildren<Marker>().size(), 2u);
    mid->SetActive(false);
    // The leaf's own flag is still on, but its parent is off, so only the marker on Root is found.
    EXPECT_EQ(root->GetComponentsInChildren<Marker>().size(), 1u);
    EXPECT_EQ(root->GetComponentsInChildren<Marker>(true).size(), 2u);
    // The search starts at an object that is itself inactive, and finds nothing unless inactive
    // objects are asked for.
    EXPECT_EQ(mid->GetComponentInChildren<Marker>(), nullptr);
    EXPECT_EQ(mid->GetComponentInChildren<Marker>(true), leafMarker);
    EXPECT_EQ(leaf->GetComponentInParent<Marker>(), rootMarker);  // inactive ones are passed over
    EXPECT_EQ(leaf->GetComponentInParent<Marker>(true), leafMarker);
}

}  // namespace
}  // namespace tw
