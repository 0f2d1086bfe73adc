// The run camera's following: the vertical band, the easing centre, the horizontal cap, the
// shake, the view tests and the reset.
#include <cmath>

#include "camera_fixture.h"
#include "core/camera/screen_shake.h"
#include "platform/base/log.h"

namespace tw::test {
namespace {

// Drives the run camera in two ways: Frames() runs the scene and so advances the centre's easing,
// while a direct Follow() call moves the camera for a chosen body position and time step. This is
// the step given to Follow, so 50 calls make one second. Tests that loop over cases share one
// camera and must put its heights and position back before each case. Outside a run the camera
// does not follow by itself, which keeps the direct calls the sole source of movement.
constexpr float kStep = 0.02f;

class CameraFollowTest : public CameraFixture {
protected:
    // A camera that has had its first frame, outside a run (nothing follows by itself).
    CameraScript& Ready(std::function<void(CameraScript&, Camera&)> tune = {}) {
        CameraScript* cam = MakeCamera({1.5f, 2.0f, -10.0f}, std::move(tune));
        // The script becomes CameraScript::instance by the end of its first frame, and what it
        // reads at the start is settled by then.
        Frames(1);
        EXPECT_EQ(CameraScript::instance, cam);
        return *cam;
    }
    // Sets lastPos along with the transform, so the script's remembered position agrees with where
    // the camera now stands.
    static void PlaceAt(CameraScript& cam, Vector3 p) {
        cam.transform()->SetPosition(p);
        cam.lastPos = p;
    }
};

TEST_F(CameraFollowTest, TheBandDecidesTheVerticalTarget) {
    // YOffset 2, band -1.5 .. 3. The bottom is measured from the easing centre, the top from the
    // last landing; leaving the band ends the easing at the last landing.
    const struct {
        const char* what;
        float landing;     // a landing from height 0 starts an easing towards it (0: none)
        float bodyY;
        // The height Follow aims for. The body's height plus YOffset is held against the band, and
        // any excess shifts the resting height of 2. A body at 1.5 gives 3.5, which is 0.5 over
        // the top at 3, so the target is 2.5; a body at -4 gives -2, which is 0.5 under -1.5, so
        // it is 1.5.
        float lowestY;
        bool easingAfter;
        // Stays 0 while the easing goes on, because no frame runs between the landing and Follow;
        // it is the landing's height at once when leaving the band ends the easing.
        float centreAfter;
    } cases[] = {
        {"on the platform", 0, 0.0f, 2.0f, false, 0.0f},
        {"inside, near the top", 0, 0.9f, 2.0f, false, 0.0f},
        {"above the band", 0, 1.5f, 2.5f, false, 0.0f},
        {"well above the band", 0, 6.0f, 7.0f, false, 0.0f},
        {"inside, at the bottom edge", 0, -3.5f, 2.0f, false, 0.0f},
        {"below the band", 0, -4.0f, 1.5f, false, 0.0f},
        {"easing: the bottom counts from the centre", 2, -3.6f, 1.9f, false, 2.0f},
        {"easing: under the landing's band, inside the centre's", 2, -2.0f, 2.0f, true, 0.0f},
        {"easing: the top counts from the landing", 2, 2.5f, 2.0f, true, 0.0f},
        {"easing: above the landing's band", 2, 3.5f, 4.5f, false, 2.0f},
    };
    CameraScript& cam = Ready();
    ASSERT_FLOAT_EQ(cam.YOffset, 2.0f);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        Frames(25);  // any easing of the case before is over
        // Written directly, not through SetLastPlatformHeight, which would start an easing of its
        // own. The case's landing is then measured from 0.
        cam.lastPlatformHeight = cam.cameraCenter = 0.0f;
        cam.SetLastPlatformHeight(c.landing);
        ASSERT_EQ(cam.CentreLerpRunning(), c.landing != 0.0f);
        // The movement check below counts from this height of 2. One step allows 40 * 0.02 = 0.8,
        // so a target of 7 gives 2.8, while a target of 2.5 is reached.
        PlaceAt(cam, {1.5f, 2.0f, -10.0f});
        cam.Follow(0.0f, c.bodyY, kStep);
        EXPECT_NEAR(cam.lowestY, c.lowestY, 1e-5f);
        EXPECT_EQ(cam.CentreLerpRunning(), c.easingAfter);
        EXPECT_NEAR(cam.cameraCenter, c.centreAfter, 1e-5f);
        // The camera moves towards the target by at most followSpeedY per second.
        EXPECT_NEAR(cam.transform()->position().y, Mathf::MoveTowards(2.0f, c.lowestY, 40.0f * kStep), 1e-5f);
        EXPECT_FLOAT_EQ(cam.transform()->position().z, -10.0f);
    }
}

TEST_F(CameraFollowTest, ALandingWithinATenthLeavesTheBandAlone) {
    const struct {
        float height;
        bool moves;
    } cases[] = {{0.05f, false}, {-0.05f, false}, {0.1f, false}, {-0.1f, false}, {0.11f, true}, {-0.5f, true}, {3.0f, true}};
    CameraScript& cam = Ready();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.height);
        cam.lastPlatformHeight = cam.cameraCenter = 0.0f;
        cam.SetLastPlatformHeight(c.height);
        EXPECT_EQ(cam.CentreLerpRunning(), c.moves);
        EXPECT_FLOAT_EQ(cam.lastPlatformHeight, c.moves ? c.height : 0.0f);
        Frames(30);  // longer than the easing
        EXPECT_FALSE(cam.CentreLerpRunning());
        EXPECT_FLOAT_EQ(cam.cameraCenter, c.moves ? c.height : 0.0f);
    }
}

TEST_F(CameraFollowTest, TheCentreEasesToALandingOverTheLerpTime) {
    CameraScript& cam = Ready([](CameraScript& s, Camera&) { s.cameraCenterLerpTime = 0.4f; });
    cam.lastPlatformHeight = cam.cameraCenter = 0.0f;
    cam.SetLastPlatformHeight(4.0f);
    EXPECT_FLOAT_EQ(cam.cameraCenter, 0.0f) << "a first landing does not jump";
    Frames(10);  // 0.2 s of 0.4
    EXPECT_NEAR(cam.cameraCenter, 2.0f, 1e-3f);
    EXPECT_TRUE(cam.CentreLerpRunning());
    // 21 steps make 0.42 s, one step past the lerp time, so the easing has had its finishing step.
    Frames(11);
    EXPECT_FLOAT_EQ(cam.cameraCenter, 4.0f);
    EXPECT_FALSE(cam.CentreLerpRunning());
}

TEST_F(CameraFollowTest, ASecondLandingDuringTheEaseJumpsTheCentre) {
    CameraScript& cam = Ready();
    cam.lastPlatformHeight = cam.cameraCenter = 0.0f;
    cam.SetLastPlatformHeight(2.0f);
    Frames(5);
    ASSERT_TRUE(cam.CentreLerpRunning());
    // The centre must be visibly between the two heights here, or the jump below could not be told
    // from an easing that had not begun or was already done.
    ASSERT_GT(cam.cameraCenter, 0.1f);
    ASSERT_LT(cam.cameraCenter, 1.9f);
    cam.SetLastPlatformHeight(5.0f);
    EXPECT_FLOAT_EQ(cam.cameraCenter, 5.0f);
    EXPECT_FLOAT_EQ(cam.lastPlatformHeight, 5.0f);
    // Long enough for the first easing to have run out: if it were still alive it would pull the
    // centre back towards 2.
    Frames(30);
    EXPECT_FLOAT_EQ(cam.cameraCenter, 5.0f);
}

TEST_F(CameraFollowTest, WithoutSmoothingTheCameraMovesAtMostAHundredUnitsASecondSideways) {
    const struct {
        const char* what;
        float bodyX;
        float after1s;  // camera x after 50 steps from 1.5 (xOffset 0: no bodies at start)
    } cases[] = {{"far right", 1000.0f, 101.5f}, {"far left", -1000.0f, -98.5f}, {"close", 3.0f, 3.0f}};
    CameraScript& cam = Ready();
    // A sideways offset would shift the expected positions, the close one above all.
    ASSERT_FLOAT_EQ(cam.xOffset, 0.0f);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        PlaceAt(cam, {1.5f, 2.0f, -10.0f});
        float x = 1.5f;
        for (int i = 0; i < 50; ++i) {
            cam.Follow(c.bodyX, 0.0f, kStep);
            const float now = cam.transform()->position().x;
            EXPECT_LE(std::fabs(now - x), 100.0f * kStep + 1e-4f);
            x = now;
        }
        EXPECT_NEAR(x, c.after1s, 1e-3f);
    }
}

TEST_F(CameraFollowTest, SmoothingEasesSidewaysWithoutOvershooting) {
    CameraScript& cam = Ready();
    cam.ToggleXsmooth();
    ASSERT_TRUE(cam.xSmooth);
    PlaceAt(cam, {0.0f, 2.0f, -10.0f});
    float x = 0.0f;
    for (int i = 0; i < 100; ++i) {
        cam.Follow(10.0f, 0.0f, kStep);
        const float now = cam.transform()->position().x;
        EXPECT_GE(now, x);
        EXPECT_LE(now, 10.0f);
        x = now;
        // 2 units is what the unsmoothed cap allows in one step, so staying under it shows that
        // the damping is at work.
        if (i == 0) EXPECT_LT(now, 2.0f) << "a damped start, not a jump";
    }
    EXPECT_NEAR(x, 10.0f, 0.01f);
    cam.ToggleXsmooth();
    EXPECT_FALSE(cam.xSmooth);
    // The vertical switch is separate: it turns on while the sideways one is off.
    cam.ToggleYSmooth();
    EXPECT_TRUE(cam.ySmooth);
}

TEST_F(CameraFollowTest, AShakeOffsetsTheCameraWithinItsSizeAndEnds) {
    CameraScript& cam = Ready();
    cam.lastPlatformHeight = cam.cameraCenter = 0.0f;
    const Vector3 rest{1.5f, 2.0f, -10.0f};  // body at (1.5, 0): on target already
    PlaceAt(cam, rest);
    // With the body on target and no shake, Follow leaves the camera at rest, so any later
    // distance from rest is the shake alone.
    cam.Follow(1.5f, 0.0f, kStep);
    ASSERT_NEAR((cam.transform()->position() - rest).magnitude(), 0.0f, 1e-5f);

    // The arguments are size, intensity and duration. Four steps use 0.08 of the 0.09 s and the
    // fifth runs past the end, so the end does not fall exactly on a step.
    cam.Shake({0.5f, 0.25f}, 0.1f, 0.09f);  // four steps of 0.02
    float moved = 0.0f;
    Vector3 offset;
    for (int i = 0; i < 4; ++i) {
        PlaceAt(cam, rest);  // measure the offset alone
        cam.Follow(1.5f, 0.0f, kStep);
        const Vector3 now = cam.transform()->position() - rest;
        EXPECT_LE(std::fabs(now.x), 0.5f + 1e-4f);
        EXPECT_LE(std::fabs(now.y), 0.25f + 1e-4f);
        // The intensity bounds the change from one offset to the next, not the offset itself. The
        // first is measured from zero.
        EXPECT_LE((now - offset).magnitude(), 0.1f + 1e-4f) << "at most the intensity per step";
        moved = std::max(moved, now.magnitude());
        offset = now;
    }
    // The limits above would also hold for a shake that did nothing.
    EXPECT_GT(moved, 0.01f);
    PlaceAt(cam, rest);
    cam.Follow(1.5f, 0.0f, kStep);
    EXPECT_NEAR((cam.transform()->position() - rest).magnitude(), 0.0f, 1e-5f) << "the shake is over";
}

TEST_F(CameraFollowTest, AShakePresetShakesTheRunCamera) {
    CameraScript& cam = Ready();
    GameObject* g = scene->CreateGameObject("ShakeBig", cam.transform());
    auto* preset = g->AddComponent<ScreenShake>();
    preset->ShakeDistance = {0.4f, 0.3f};
    preset->shakeIntensity = 0.2f;
    preset->shakeTimer = 0.6f;
    // A leftover offset, so the last check shows that a new shake starts again from zero.
    cam.shakeOffset = {1, 1, 0};
    preset->Shake();
    EXPECT_EQ(cam.shakeSize, (Vector2{0.4f, 0.3f}));
    EXPECT_FLOAT_EQ(cam.shakeIntesity, 0.2f);
    EXPECT_FLOAT_EQ(cam.shakeTimer, 0.6f);
    EXPECT_EQ(cam.shakeOffset, Vector3::zero());
}

// With the camera at (1.5, 2) the orthographic view spans x -3 to 6 and y -6 to 10. The points
// outside are far enough out that a box one unit wide around them misses it too: at x 6.6 the box
// begins at 6.1.
TEST_F(CameraFollowTest, PointsAndBoxesAreTestedAgainstTheView) {
    // Orthographic size 8 on a 540 x 960 screen: 4.5 units each side, 8 up and down.
    const struct {
        const char* what;
        bool orthographic;
        Vector3 point;
        bool inView;
    } cases[] = {
        {"the centre", true, {1.5f, 2.0f, 0.0f}, true},
        {"near the right edge", true, {5.9f, 2.0f, 0.0f}, true},
        {"past the right edge", true, {6.6f, 2.0f, 0.0f}, false},
        {"past the bottom", true, {1.5f, -6.6f, 0.0f}, false},
        {"behind the camera", true, {1.5f, 2.0f, -11.0f}, false},
        {"perspective: inside the cone", false, {1.5f, 7.0f, 0.0f}, true},
        {"perspective: above the cone", false, {1.5f, 9.0f, 0.0f}, false},  // the box reaches z = 0.5
    };
    CameraScript* cam = nullptr;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // The old camera has to go first. While it is the instance, a new one would remove itself
        // on its first frame.
        if (cam) scene->DestroyImmediate(cam->gameObject());
        cam = MakeCamera({1.5f, 2.0f, -10.0f}, [&](CameraScript&, Camera& camera) {
            camera.orthographic = c.orthographic;
            camera.fieldOfView = 60.0f;  // 5.77 units up at the plane z = 0
        });
        Frames(1);
        ASSERT_EQ(CameraScript::instance, cam);
        // A new camera's cached box is one unit wide, so the point and the box built on the next
        // line must give the same answer.
        EXPECT_EQ(cam->CheckPointInCamera(c.point), c.inView);
        EXPECT_EQ(cam->CheckPointInCamera(Bounds(c.point, Vector3::one())), c.inView);
    }
}

TEST_F(CameraFollowTest, APointTestKeepsTheSizeLastGiven) {
    CameraScript& cam = Ready();
    const Vector3 farRight{16.0f, 2.0f, 0.0f};  // 10 units past the right edge
    EXPECT_FALSE(cam.CheckPointInCamera(farRight)) << "the cached box starts 1 unit wide";
    // The box now spans x 5 to 27 and overlaps the view, which ends at 6. The size given here
    // stays in boundsCache for later calls without one; at x 40 even this box starts at 29 and is
    // outside.
    EXPECT_TRUE(cam.CheckPointInCamera(farRight, {22.0f, 1.0f, 1.0f}));
    EXPECT_TRUE(cam.CheckPointInCamera(farRight)) << "still 22 units wide";
    EXPECT_EQ(cam.boundsCache.size(), (Vector3{22.0f, 1.0f, 1.0f}));
    EXPECT_FALSE(cam.CheckPointInCamera({40.0f, 2.0f, 0.0f}));
}

TEST_F(CameraFollowTest, ViewTestsFollowTheCameraWhereverItIs) {
    CameraScript& cam = Ready();
    const Bounds box({20.0f, 2.0f, 0.0f}, Vector3::one());
    EXPECT_FALSE(cam.CheckPointInCamera(box));
    // No frame runs between the move and the tests, so the view has to be worked out from the
    // camera's present position at each call.
    cam.transform()->SetPosition({20.0f, 2.0f, -10.0f});
    EXPECT_TRUE(cam.CheckPointInCamera(box));
    EXPECT_TRUE(cam.CheckPointInCamera(Vector3{20.0f, 2.0f, 0.0f}, Vector3::one()));
}

TEST_F(CameraFollowTest, AResetReturnsToTheStartAndWaitsForATap) {
    CameraScript& cam = Ready();
    cam.hasStarted = true;
    PlaceAt(cam, {1.5f, 2.0f, -10.0f});
    // At 2 units a step the 28.5 units to the body take 15 steps, so the camera is well away from
    // its start before the reset.
    for (int i = 0; i < 20; ++i) cam.Follow(30.0f, 5.0f, kStep);
    ASSERT_GT(cam.transform()->position().x, 20.0f);
    CameraHook::instance->Reset();
    EXPECT_EQ(cam.transform()->position(), (Vector3{1.5f, 2.0f, -10.0f}));
    // The remembered position and height go back as well as the transform; left behind, they would
    // still describe the far end of the run.
    EXPECT_EQ(cam.lastPos, cam.startPos);
    EXPECT_FALSE(cam.hasStarted);
    EXPECT_FLOAT_EQ(cam.lastY, 2.0f);
}

TEST_F(CameraFollowTest, TheFirstCameraIsTheOneAndALaterCopyRemovesItself) {
    CameraScript* first = MakeCamera();
    Frames(1);
    EXPECT_EQ(CameraScript::instance, first);
    EXPECT_EQ(CameraHook::instance, first);
    const auto logStart = LogSystem::LastSeq();
    GameObject* other = scene->CreateGameObject("SecondCamera");
    other->AddComponent<CameraScript>();
    Frames(1);
    EXPECT_EQ(CameraScript::instance, first);
    // The later script takes itself off but leaves its object in the scene, and says so with a
    // warning.
    EXPECT_EQ(other->GetComponent<CameraScript>(), nullptr);
    EXPECT_FALSE(LogSystem::Since(logStart, LogLevel::Warning).empty());
    scene->DestroyImmediate(first->gameObject());
    // Destroying the camera in use clears both static pointers, which leaves the place free for
    // the next one.
    EXPECT_EQ(CameraScript::instance, nullptr);
    EXPECT_EQ(CameraHook::instance, nullptr);
}

}  // namespace
}  // namespace tw::test
