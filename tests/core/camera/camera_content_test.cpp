// The shipped run camera and white flash templates: they build cleanly, the camera keeps the
// animal in view a third of the way in from the left, and the flash covers the screen briefly
// without taking touches.
#include <cmath>

#include "camera_fixture.h"
#include "core/camera/screen_shake.h"
#include "core/camera/white_flash.h"
#include "game/register.h"
#include "platform/anim/animator.h"
#include "platform/content/content.h"
#include "platform/gui/canvas.h"
#include "platform/gui/ui_image.h"

namespace tw::test {
namespace {

class CameraContentTest : public CameraFixture {
protected:
    void SetUp() override {
        CameraFixture::SetUp();
        RegisterGameComponents();
        content = std::make_unique<Content>(TW_TEST_DATA_DIR);
        ASSERT_TRUE(content->LoadProject());
    }
    void TearDown() override {
        content.reset();
        CameraFixture::TearDown();
    }
    GameObject* Spawn(const char* name) {
        GameObject* original = content->Template(name);
        for (const auto& e : content->errors()) ADD_FAILURE() << e.ToString();
        if (!original) return nullptr;
        return scene->Instantiate(original);
    }
    std::unique_ptr<Content> content;
};

// Where across the screen the runner stays.
constexpr float kAcross = 0.145f;

// The player sees the next jump coming: the runner near the left, more than the longest jump
// (6.5 units) and a landing ahead in view on a portrait screen, and the ground line low.
TEST_F(CameraContentTest, TheRunCameraKeepsTheAnimalNearTheLeftWithTheCourseAheadInView) {
    Wall("Ground", {0.0f, -0.5f}, {40.0f, 1.0f});
    PlayerObject* body = MakeBody(1, {0.0f, 0.5f});
    GameObject* g = Spawn("RunCamera");
    ASSERT_NE(g, nullptr);
    EXPECT_TRUE(g->CompareTag("MainCamera"));
    EXPECT_GE(g->GetComponentsInChildren<ScreenShake>().size(), 1u);
    Frames(1);
    auto* cam = g->GetComponent<CameraScript>();
    ASSERT_EQ(CameraScript::instance, cam);
    Camera* view = g->GetComponent<Camera>();
    ASSERT_NE(view, nullptr);
    const Vector3 start = view->WorldToViewportPoint(body->transform()->position());
    EXPECT_NEAR(start.x, kAcross, 0.03f);
    EXPECT_GT(start.y, 0.15f);
    EXPECT_LT(start.y, 0.32f) << "the ground below the runner takes less than a third of the screen";
    const float ahead = view->ViewportToWorldPoint({1.0f, 0.5f, 10.0f}).x - body->transform()->position().x;
    EXPECT_GT(ahead, 10.0f) << "a jump and where it lands are in view before the take-off";

    // A course walked by hand: a drop off a ledge at the release speed under the game's gravity,
    // a landing 12 units lower, a jump up onto a ledge 3 units higher.
    body->currentState = PlayerObject::PlayerStates::Dying;  // the camera alone is under test
    cam->hasStarted = true;
    const float dt = 0.02f;
    float x = 0.0f, y = 0.5f, vy = 0.0f;
    auto step = [&](float nx, float ny) {
        x = nx;
        y = ny;
        cam->Follow(x, y, dt);
        const Vector3 v = view->WorldToViewportPoint({x, y, 0.0f});
        EXPECT_NEAR(v.x, kAcross, 0.05f) << "at " << x << ", " << y;
        EXPECT_GT(v.y, 0.06f) << "at " << x << ", " << y;
        EXPECT_LT(v.y, 0.94f) << "at " << x << ", " << y;
    };
    for (int i = 0; i < 50; ++i) step(x + 6.5f * dt, y);  // running on the first platform
    vy = -30.0f;
    while (y > -11.5f) {
        vy -= 3.0f * 9.81f * dt;
        step(x + 6.5f * dt, std::max(-11.5f, y + vy * dt));
    }
    cam->SetLastPlatformHeight(-11.5f);
    for (int i = 0; i < 50; ++i) step(x + 6.5f * dt, y);
    for (int i = 0; i < 15; ++i) step(x + 6.5f * dt, y + 0.35f);  // up the jump
    for (int i = 0; i < 8; ++i) step(x + 6.5f * dt, y - 0.25f);   // down onto the ledge
    cam->SetLastPlatformHeight(y);
    for (int i = 0; i < 50; ++i) step(x + 6.5f * dt, y);
}

TEST_F(CameraContentTest, TheWhiteFlashCoversTheScreenBrieflyAndTakesNoTouches) {
    GameObject* g = Spawn("WhiteFlash");
    ASSERT_NE(g, nullptr);
    Frames(1);
    ASSERT_NE(WhiteFlash::instance, nullptr);
    EXPECT_EQ(WhiteFlash::instance->gameObject(), g);
    auto* canvas = g->GetComponent<Canvas>();
    ASSERT_NE(canvas, nullptr);
    canvas->UpdateLayout({static_cast<float>(Screen::width), static_cast<float>(Screen::height)});
    auto* image = g->GetComponentInChildren<UiImage>();
    ASSERT_NE(image, nullptr);
    const auto corners = RectTransformOf(image->gameObject())->GetWorldCorners();
    EXPECT_LE(corners[0].x, 0.0f);
    EXPECT_LE(corners[0].y, 0.0f);
    EXPECT_GE(corners[2].x, static_cast<float>(Screen::width));
    EXPECT_GE(corners[2].y, static_cast<float>(Screen::height));
    EXPECT_FLOAT_EQ(image->color.a, 0.0f) << "hidden until played";

    Time::timeScale = 0.2f;  // slow motion does not slow the flash
    WhiteFlash::instance->Play("FlashQuick");
    float brightest = 0.0f;
    Input::Press(0, Screen::center());
    for (int i = 0; i < 6; ++i) {
        Frames(1);
        brightest = std::max(brightest, image->color.a);
        EXPECT_FALSE(EventSystem::IsPointerOverGameObject()) << "taps go through the flash";
    }
    EXPECT_GT(brightest, 0.9f);
    for (int i = 0; i < 30; ++i) Frames(1);
    EXPECT_FLOAT_EQ(image->color.a, 0.0f);
    auto* anim = g->GetComponent<Animator>();
    ASSERT_NE(anim, nullptr);
    EXPECT_TRUE(anim->GetCurrentAnimatorStateInfo(0).IsName("Hidden"));
    // It plays again from the start.
    WhiteFlash::instance->Play("FlashQuick");
    Frames(3);
    EXPECT_GT(image->color.a, 0.5f);
}

}  // namespace
}  // namespace tw::test
