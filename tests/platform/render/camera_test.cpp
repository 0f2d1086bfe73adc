// Cameras: conversions between world, screen and viewport, rays, and frustum tests.
#include <gtest/gtest.h>

#include "platform/input/input.h"
#include "platform/render/camera.h"
#include "platform/render/register_render.h"
#include "platform/scene/scene.h"

namespace tw::test {
namespace {

// Compares by component, so a failure shows which axis is off. The same tolerance serves pixels
// and world units.
void ExpectNear(Vector3 a, Vector3 b, float eps = 1e-3f) {
    EXPECT_NEAR(a.x, b.x, eps);
    EXPECT_NEAR(a.y, b.y, eps);
    EXPECT_NEAR(a.z, b.z, eps);
}

class CameraTest : public ::testing::Test {
protected:
    // The screen size is static state that the projections depend on, so it is fixed before a test
    // and put back after it.
    void SetUp() override {
        RegisterRenderComponents();
        Screen::width = 540;
        Screen::height = 960;
    }
    void TearDown() override {
        Screen::width = 540;
        Screen::height = 960;
    }
    // The scene owns the object, so the pointer is good while the fixture lives. Both sizes are
    // set whatever the projection: 8 is half the orthographic height, and 60 degrees is the full
    // vertical angle, 30 on either side of the axis.
    Camera* Make(bool ortho, Vector3 pos, Vector3 euler = {0, 0, 0}) {
        GameObject* g = scene.CreateGameObject("Cam");
        g->transform()->SetPosition(pos);
        g->transform()->SetEulerAngles(euler);
        Camera* c = g->AddComponent<Camera>();
        c->orthographic = ortho;
        c->orthographicSize = 8;
        c->fieldOfView = 60;
        return c;
    }
    Scene scene{"camera-test"};
};

TEST_F(CameraTest, OrthographicWorldToScreenTable) {
    Camera* cam = Make(true, {2, 1, -10});
    // 960 pixels cover 16 units: 60 pixels a unit; the camera's position is mid-screen.
    const struct {
        // Screen z is the distance in front of the camera, not a world z. World {3, 1, 5} is one
        // unit right of the camera and 15 ahead: x = 270 + 60 = 330, y stays 480, z = 5 + 10 = 15.
        Vector3 world, screen;
    } cases[] = {
        {{2, 1, 0}, {270, 480, 10}},
        {{3, 1, 5}, {330, 480, 15}},
        {{2, 9, 0}, {270, 960, 10}},
        {{2 - 4.5f, 1 - 8, 0}, {0, 0, 10}},
        {{2, 0, -4}, {270, 420, 6}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.world.x << "," << c.world.y << "," << c.world.z);
        ExpectNear(cam->WorldToScreenPoint(c.world), c.screen);
        // The way back needs that distance to recover the world z.
        ExpectNear(cam->ScreenToWorldPoint(c.screen), c.world);
    }
    ExpectNear(cam->WorldToViewportPoint({2, 1, 0}), {0.5f, 0.5f, 10});
    // 135 / 540 and 240 / 960 are both 0.25; z passes through unchanged.
    ExpectNear(cam->ScreenToViewportPoint({135, 240, 3}), {0.25f, 0.25f, 3});
    ExpectNear(cam->ViewportToScreenPoint({1, 1, 2}), {540, 960, 2});
}

TEST_F(CameraTest, PerspectiveConversionsAndRays) {
    Camera* cam = Make(false, {0, 0, -10});
    // A point on the axis lands mid-screen at its distance.
    ExpectNear(cam->WorldToScreenPoint({0, 0, 5}), {270, 480, 15});
    // At distance d the view is 2 d tan(30°) high.
    float halfHeight = 10 * std::tan(30.0f * Mathf::Deg2Rad);
    // halfHeight is about 5.77, the top edge at distance 10, so the viewport y is 1. The half
    // width follows from the aspect, about 3.25.
    ExpectNear(cam->WorldToViewportPoint({0, halfHeight, 0}), {0.5f, 1.0f, 10});
    ExpectNear(cam->WorldToViewportPoint({halfHeight * 540.0f / 960.0f, 0, 0}), {1.0f, 0.5f, 10});
    // Round trips at several depths.
    for (float z : {1.0f, 7.5f, 40.0f}) {
        Vector3 s{100, 700, z};
        // Float error grows with depth, so the tolerance does too: 0.002 at z 1, 0.08 at z 40.
        ExpectNear(cam->WorldToScreenPoint(cam->ScreenToWorldPoint(s)), s, 2e-3f * z);
    }
    Ray r = cam->ScreenPointToRay({270, 480, 0});
    ExpectNear(r.direction, {0, 0, 1});
    // The ray starts on the near plane, not at the camera's position.
    EXPECT_NEAR(r.origin.z, -10 + cam->nearClipPlane, 1e-4f);
    // Every point of a ray through a corner projects onto that corner.
    Ray corner = cam->ScreenPointToRay({540, 960, 0});
    for (float t : {0.0f, 3.0f, 30.0f}) {
        Vector3 v = cam->WorldToViewportPoint(corner.GetPoint(t));
        EXPECT_NEAR(v.x, 1, 1e-3f);
        EXPECT_NEAR(v.y, 1, 1e-3f);
    }
    // A turned camera looks where its transform points.
    Camera* side = Make(false, {0, 0, 0}, {0, 90, 0});
    // A yaw of 90 degrees turns forward from +z to +x.
    ExpectNear(side->ScreenPointToRay({270, 480, 0}).direction, {1, 0, 0});
    ExpectNear(side->WorldToScreenPoint({5, 0, 0}), {270, 480, 5});
}

TEST_F(CameraTest, ViewportRectangleMapsScreenPixels) {
    Camera* cam = Make(true, {0, 0, -10});
    cam->rect = {0.5f, 0.0f, 0.5f, 0.25f};  // the bottom right quarter strip: 270 x 240 pixels
    Rect pr = cam->pixelRect();
    EXPECT_FLOAT_EQ(pr.x, 270);
    EXPECT_FLOAT_EQ(pr.width, 270);
    EXPECT_FLOAT_EQ(pr.height, 240);
    EXPECT_FLOAT_EQ(cam->aspect(), 270.0f / 240.0f);
    // The middle of the strip is 270 + 135 = 405 across and 120 up, still counted in pixels of the
    // whole screen.
    ExpectNear(cam->WorldToScreenPoint({0, 0, 0}), {405, 120, 10});
    // Viewport values are relative to the strip, not to the screen: (405 - 270) / 270 = 0.5.
    ExpectNear(cam->ScreenToViewportPoint({405, 120, 0}), {0.5f, 0.5f, 0});
    // 240 pixels now hold 16 units.
    ExpectNear(cam->WorldToScreenPoint({0, 8, 0}), {405, 240, 10});
}

TEST_F(CameraTest, FrustumTestOfBoxes) {
    Camera* ortho = Make(true, {0, 0, -10});
    Camera* persp = Make(false, {0, 0, -10});
    // Keeps the boxes at z 30, which are 40 units away, well inside and the one at z 2000 outside.
    persp->farClipPlane = 100;
    // At z = 0 the half widths are 4.5 and 3.25, so a small box at x 4.4 is in the first view and
    // out of the second. At z = 30 the perspective view reaches 40 tan(30°) = 23.1 up and 13
    // sideways, which takes in y 20 and x 12, while the orthographic one stays at 8 and 4.5.
    const struct {
        const char* what;
        Bounds box;
        bool ortho, persp;
    } cases[] = {
        // The orthographic view is 9 x 16 units round the axis; the perspective one is 6.5 x 11.5
        // units at z = 0 and 26 x 46 at z = 30.
        {"centre", Bounds({0, 0, 0}, {1, 1, 1}), true, true},
        {"inside the orthographic right edge only", Bounds({4.4f, 0, 0}, {0.1f, 0.1f, 0.1f}), true, false},
        {"straddling the perspective right edge", Bounds({3.3f, 0, 0}, {0.2f, 0.2f, 0.2f}), true, true},
        {"past both right edges", Bounds({5.0f, 0, 0}, {0.5f, 0.5f, 0.5f}), false, false},
        {"straddling the orthographic top edge", Bounds({0, 8.0f, 0}, {1, 1, 1}), true, false},
        {"high and far: only perspective widens", Bounds({0, 20, 30}, {1, 1, 1}), false, true},
        {"right and far", Bounds({12, 0, 30}, {1, 1, 1}), false, true},
        {"behind the camera", Bounds({0, 0, -20}, {1, 1, 1}), false, false},
        {"beyond the far plane", Bounds({0, 0, 2000}, {1, 1, 1}), false, false},
        {"huge, around everything", Bounds({0, 0, 0}, {500, 500, 500}), true, true},
    };
    auto po = GeometryUtility::CalculateFrustumPlanes(*ortho);
    auto pp = GeometryUtility::CalculateFrustumPlanes(*persp);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // Touching is enough: a box that straddles an edge counts as inside.
        EXPECT_EQ(GeometryUtility::TestPlanesAABB(po, c.box), c.ortho);
        EXPECT_EQ(GeometryUtility::TestPlanesAABB(pp, c.box), c.persp);
    }
    // Planes face inwards: the camera's own forward point is inside all of them.
    for (const Plane& p : po) EXPECT_GT(p.GetDistanceToPoint({0, 0, 0}), 0);
}

TEST_F(CameraTest, MainIsTheEnabledCameraTaggedMainCamera) {
    Camera* a = Make(true, {0, 0, -10});
    // Being enabled is not enough; without the tag there is no main camera.
    EXPECT_EQ(Camera::main(), nullptr);
    Camera* b = Make(true, {0, 0, -10});
    b->gameObject()->SetTag("MainCamera");
    EXPECT_EQ(Camera::main(), b);
    EXPECT_EQ(Camera::allCamerasCount(), 2);
    b->SetEnabled(false);
    EXPECT_EQ(Camera::main(), nullptr);
    // A disabled camera drops out of the list as well, which leaves a alone in it.
    EXPECT_EQ(Camera::allCameras().size(), 1u);
    EXPECT_EQ(Camera::allCameras()[0], a);
    // Enabled again first, so that the null below comes from the destruction and not from the
    // disabling.
    b->SetEnabled(true);
    scene.DestroyImmediate(b->gameObject());
    EXPECT_EQ(Camera::main(), nullptr);
}

}  // namespace
}  // namespace tw::test
