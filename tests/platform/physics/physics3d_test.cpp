/*
 * Checks rays cast against 3D boxes and spheres, as used for picking. The fixture makes a scene
 * and places colliders whose world size comes from their own shape times the transform's scale.
 * The tests then compare distance, normal and object with values worked out from that layout.
 * Queries go through static functions that look at the current scene, so a test that makes a
 * second scene has to switch back.
 */
#include "platform/physics/physics3d.h"

#include <gtest/gtest.h>

#include "physics_fixture.h"
#include "platform/physics/box_collider.h"
#include "platform/physics/sphere_collider.h"

namespace tw::test {
namespace {

class PickingTest : public ::testing::Test {
protected:
    void SetUp() override {
        Time::Reset();
        // Layers are defined before objects are made, because the helpers below set them by name.
        Layers::Define(kGameLayers);
        scene = std::make_unique<Scene>("picking");
    }
    // The collider keeps its default size of 1 on each side, so scale is also the box's size in
    // the world.
    BoxCollider* Box(const char* name, Vector3 at, Vector3 euler, Vector3 scale, const char* layer = "Default") {
        GameObject* g = scene->CreateGameObject(name);
        g->SetLayer(layer);
        g->transform()->SetPosition(at);
        g->transform()->SetEulerAngles(euler);
        g->transform()->SetLocalScale(scale);
        return g->AddComponent<BoxCollider>();
    }
    // The radius in the world is radius times scale; the scale is kept equal on all axes so that
    // the ball stays round.
    SphereCollider* Ball(const char* name, Vector3 at, float radius, float scale, const char* layer = "Default") {
        GameObject* g = scene->CreateGameObject(name);
        g->SetLayer(layer);
        g->transform()->SetPosition(at);
        g->transform()->SetLocalScale({scale, scale, scale});
        auto* s = g->AddComponent<SphereCollider>();
        s->SetRadius(radius);
        return s;
    }
    std::unique_ptr<Scene> scene;
};

struct BoxRayCase {
    const char* name;
    Vector3 euler, scale, center;
    Ray ray;
    float distance;
    Vector3 normal;
};
class BoxRayTest : public PickingTest, public ::testing::WithParamInterface<BoxRayCase> {};

TEST_P(BoxRayTest, RaysEnterBoxesWhereTheyShould) {
    const BoxRayCase& c = GetParam();
    BoxCollider* box = Box("Box", {0, 0, 10}, c.euler, c.scale);
    box->SetCenter(c.center);
    RaycastHit hit = Physics::Raycast(c.ray, 100);
    ASSERT_TRUE(hit) << c.name;
    EXPECT_NEAR(hit.distance, c.distance, 1e-4f) << c.name;
    EXPECT_NEAR(hit.normal.x, c.normal.x, 1e-4f) << c.name;
    EXPECT_NEAR(hit.normal.y, c.normal.y, 1e-4f) << c.name;
    EXPECT_NEAR(hit.normal.z, c.normal.z, 1e-4f) << c.name;
    Vector3 p = c.ray.GetPoint(c.distance);
    EXPECT_NEAR(Vector3::Distance(hit.point, p), 0.0f, 1e-4f);
    EXPECT_EQ(hit.gameObject(), box->gameObject());
    // A ray cut 0.01 short of the face must miss, so the limit is measured in the same units as
    // the reported distance.
    EXPECT_FALSE(Physics::Raycast(c.ray, c.distance - 0.01f));
}

// The boxes sit at z = 10. The deep one has its front at 10 - 6 / 2 = 7, which a turn about z
// leaves alone. Turned 90 degrees about y, the side 4 long lies along z, so the ray along x meets
// a face at -0.5, 9.5 from its start. The centre moved up by 2 puts the top at 2.5, 7.5 below the
// start. The slanted ray covers 3 in x and 3 in z, which is 4.2426 in length and not 3.
INSTANTIATE_TEST_SUITE_P(
    Boxes, BoxRayTest,
    ::testing::Values(
        BoxRayCase{"straight on", {0, 0, 0}, {1, 1, 1}, {0, 0, 0}, Ray({0, 0, 0}, {0, 0, 1}), 9.5f, {0, 0, -1}},
        BoxRayCase{"deep and turned about z", {0, 0, 45}, {2, 1, 6}, {0, 0, 0}, Ray({0, 0, 0}, {0, 0, 1}), 7.0f, {0, 0, -1}},
        BoxRayCase{"from the side, turned about y", {0, 90, 0}, {4, 1, 1}, {0, 0, 0}, Ray({-10, 0, 10}, {1, 0, 0}), 9.5f, {-1, 0, 0}},
        BoxRayCase{"from above, off its centre", {0, 0, 0}, {1, 1, 1}, {0, 2, 0}, Ray({0, 10, 10}, {0, -1, 0}), 7.5f, {0, 1, 0}},
        BoxRayCase{"a slanted ray", {0, 0, 0}, {1, 1, 1}, {0, 0, 0}, Ray({-3, 0, 6.5f}, {1, 0, 1}), 4.2426407f, {0, 0, -1}}),
    [](const auto& info) {
        std::string n = info.param.name;
        for (char& ch : n)
            if (!std::isalnum(static_cast<unsigned char>(ch))) ch = '_';
        return n;
    });

TEST_F(PickingTest, TheNearestColliderOnTheMaskIsHit) {
    Ball("Animal", {0, 0, 5}, 0.5f, 2, "Player");  // radius 1
    Box("Habitat", {0, 0, 10}, {0, 0, 0}, {4, 4, 2}, "Ground");
    Ray ray({0, 0, 0}, {0, 0, 1});
    RaycastHit near = Physics::Raycast(ray);
    ASSERT_TRUE(near);
    EXPECT_EQ(near.gameObject()->name(), "Animal");
    EXPECT_NEAR(near.distance, 4.0f, 1e-4f);
    EXPECT_NEAR(near.normal.z, -1.0f, 1e-4f);
    // The mask has to drop the nearer animal before the nearest hit is chosen, not afterwards.
    EXPECT_EQ(Physics::Raycast(ray, Physics::kInfinity, LayerMask::GetMask({"Ground"})).gameObject()->name(), "Habitat");
    EXPECT_FALSE(Physics::Raycast(ray, Physics::kInfinity, LayerMask::GetMask({"UI"})));
    EXPECT_FALSE(Physics::Raycast(ray, 3.9f));
    auto all = Physics::RaycastAll(ray);
    // Hits come nearest first: the animal at 5 - 1 = 4, then the habitat at 10 - 1 = 9.
    ASSERT_EQ(all.size(), 2u);
    EXPECT_EQ(all[1].gameObject()->name(), "Habitat");
    EXPECT_NEAR(all[1].distance, 9.0f, 1e-4f);
    RaycastHit out;
    // From the far side the habitat's back face at z = 11 comes first, so the order follows the
    // ray and not the order of creation.
    EXPECT_TRUE(Physics::Raycast(Ray({0, 0, 20}, {0, 0, -1}), out));
    EXPECT_EQ(out.gameObject()->name(), "Habitat");
}

TEST_F(PickingTest, RaysFromInsideAndSwitchedOffCollidersMiss) {
    SphereCollider* ball = Ball("Animal", {0, 0, 0}, 1, 1);
    BoxCollider* box = Box("Pen", {0, 0, 10}, {0, 0, 0}, {1, 1, 1});
    Ray ray({0, 0, 0}, {0, 0, 1});
    EXPECT_EQ(Physics::Raycast(ray).gameObject(), box->gameObject());  // not the ball it starts in
    box->SetEnabled(false);
    EXPECT_FALSE(Physics::Raycast(ray));
    box->SetEnabled(true);
    box->gameObject()->SetActive(false);
    EXPECT_FALSE(Physics::Raycast(ray));
    box->gameObject()->SetActive(true);
    box->SetIsTrigger(true);
    // A static setting shared by all tests in the process, so it is put back to true below.
    Physics::queriesHitTriggers = false;
    EXPECT_FALSE(Physics::Raycast(ray));
    Physics::queriesHitTriggers = true;
    EXPECT_TRUE(Physics::Raycast(ray));
    // Another scene's colliders are not in this one's picture.
    Scene other("other");
    EXPECT_FALSE(Physics::Raycast(ray));
    scene->MakeCurrent();
    EXPECT_TRUE(Physics::Raycast(ray));
    // The ball is still in place with its full radius of 1; the rays passed it over just because
    // they start inside it.
    EXPECT_TRUE(ball->bounds().Contains({0.9f, 0, 0}));
}

}  // namespace
}  // namespace tw::test
