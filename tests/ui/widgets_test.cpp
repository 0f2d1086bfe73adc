// The scroll and button widgets: where the carousel comes to rest, edge scales, the unspammable
// button and timed fills.
#include <gtest/gtest.h>

#include "platform/gui/button.h"
#include "platform/gui/canvas.h"
#include "platform/gui/layout_group.h"
#include "platform/gui/scroll_rect.h"
#include "platform/gui/ui_image.h"
#include "platform/input/input.h"
#include "platform/render/camera.h"
#include "platform/scene/scene.h"
#include "platform/scene/time.h"
#include "ui/custom_slider.h"
#include "ui/scroll_end_snap.h"
#include "ui/scroll_shrink.h"
#include "ui/shrink_scroll_edge_items.h"
#include "ui/ui_follow_world_object.h"
#include "ui/unspammable_button.h"

namespace tw {
namespace {

class WidgetsTest : public ::testing::Test {
protected:
    void SetUp() override { Time::Reset(); }
    void Step(int frames = 1) {
        for (int i = 0; i < frames; ++i) scene.Frame(1.0f / 60.0f);
    }
    Scene scene;
};

TEST(ScrollEndSnapTarget, AnOddRowRestsOnACellAndReachesBothEnds) {
    // Five cells 200 apart: cell centres at -400, -200, 0, 200, 400.
    const struct {
        float start, target;
    } cases[] = {
        {0, 0}, {90, 0}, {110, 200}, {-290, -200}, {-310, -400}, {100, 0} /* half: to the even index */,
        {300, 400} /* 1.5: to 2 */, {380, 400}, {1000, 400}, {-1000, -400} /* clamped to the ends */,
    };
    for (const auto& c : cases)
        EXPECT_FLOAT_EQ(ScrollEndSnap::SnapTarget(c.start, 5, 200, 200), c.target) << "start " << c.start;
}

TEST(ScrollEndSnapTarget, AnEvenRowRestsOnCellCentresHalfAStepOffTheGrid) {
    // Four cells 200 apart, the layout's spacing as the step: centres at -300, -100, 100, 300.
    const struct {
        float start, target;
    } cases[] = {
        {10, 100},     // index 0, 5% into a step: half a step on
        {150, 100},    // index 1, 75%: half a step back
        {250, 300},    // index 1, 25%: half a step on
        {-10, -100},   // at or below zero the halves go the other way
        {-150, -100},  // index -1, 75%
        {0, -100},
        {1000, 300},   // the index stops at n/2 - 1, then half a step on
        {-1000, -300},
    };
    for (const auto& c : cases)
        EXPECT_FLOAT_EQ(ScrollEndSnap::SnapTarget(c.start, 4, 200, 200), c.target) << "start " << c.start;
}

TEST_F(WidgetsTest, TheCarouselWaitsForAFastFlingThenEasesOntoTheNearestCell) {
    GameObject* view = scene.CreateGameObject("Carousel");
    view->AddComponent<RectTransform>();
    auto* scroll = view->AddComponent<ScrollRect>();
    scroll->movementType = MovementType::Unrestricted;
    scroll->inertia = false;
    GameObject* row = scene.CreateGameObject("Row", view->transform());
    auto* rowRect = row->AddComponent<RectTransform>();
    rowRect->SetSizeDelta({1000, 100});
    auto* layout = row->AddComponent<HorizontalLayoutGroup>();
    layout->spacing = 200;
    for (int i = 0; i < 5; ++i) scene.CreateGameObject("Cell", row->transform())->AddComponent<RectTransform>();
    scroll->content = rowRect;
    scroll->horizontal = true;
    auto* snap = view->AddComponent<ScrollEndSnap>();
    snap->layoutInfo = layout;
    Step();
    EXPECT_FLOAT_EQ(snap->intervals, 200.0f) << "the row's width over its five cells";

    rowRect->SetAnchoredPosition({130, 0});
    scroll->SetVelocity({500, 0});  // still fast, but not moving: the snap starts
    PointerEventData e;
    snap->OnEndDrag(e);
    EXPECT_TRUE(snap->snapping());
    Step(20);
    EXPECT_NEAR(rowRect->anchoredPosition().x, 200.0f, 0.01f);
    EXPECT_FALSE(snap->snapping());
    EXPECT_EQ(scroll->velocity().x, 0.0f);

    // A new drag stops a snap under way.
    rowRect->SetAnchoredPosition({-130, 0});
    snap->OnEndDrag(e);
    Step(2);
    snap->OnBeginDrag(e);
    const float stopped = rowRect->anchoredPosition().x;
    Step(10);
    EXPECT_FLOAT_EQ(rowRect->anchoredPosition().x, stopped);
    EXPECT_GT(stopped, -200.0f);
}

TEST(ShrinkScrollEdgeItemsScale, TheMiddleIsHalfAndTheEndsEaseWithArrows) {
    ShrinkScrollEdgeItems edges;
    edges.leftLimit = 0;
    edges.rightLimit = 1000;
    edges.edgeShrinkProximity = 100;
    const struct {
        float b, scale;
        bool left, right;
    } cases[] = {
        {500, 0.5f, false, false},   // the middle of the frame
        {100, 0.5f, false, false},   // just inside the middle stretch
        {75, 0.25f, false, false},
        {50, 0.0f, true, false},     // half the proximity in: gone, and the left arrow shows
        {-20, 0.0f, true, false},
        {930, 0.8f, false, false},
        {950, 1.0f, false, true},
        {1200, 1.0f, false, true},
    };
    for (const auto& c : cases) {
        bool left = false, right = false;
        EXPECT_NEAR(edges.ScaleAt(c.b, left, right), c.scale, 1e-5f) << "b " << c.b;
        EXPECT_EQ(left, c.left) << "b " << c.b;
        EXPECT_EQ(right, c.right) << "b " << c.b;
    }
}

TEST(ScrollShrinkScale, ItemsShrinkWithinTheProximityOfTheNearerEdge) {
    ScrollShrink shrink;
    shrink.edgeShrinkProximity = 100;
    shrink.minScale = 0.2f;
    shrink.maxScale = 1.0f;
    const struct {
        float p, scale;
    } cases[] = {{0, 1.0f}, {350, 1.0f}, {450, 0.5f}, {-450, 0.5f}, {490, 0.2f}, {600, 0.2f}};
    for (const auto& c : cases) EXPECT_NEAR(shrink.ScaleAt(c.p, 500), c.scale, 1e-5f) << "p " << c.p;
}

TEST_F(WidgetsTest, AnUnspammableButtonTakesOnePressPerHalfSecond) {
    GameObject* g = scene.CreateSuspended("Pause");
    g->AddComponent<RectTransform>();
    g->AddComponent<UiImage>();
    auto* button = g->AddComponent<Button>();
    g->AddComponent<UnspammableButton>();
    scene.FinishConstruction(g);
    int presses = 0;
    button->onClick.AddListener([&presses] { ++presses; });
    Step();
    EXPECT_TRUE(button->Press());
    Step(12);  // 0.2 s
    EXPECT_FALSE(button->Press()) << "a second press 0.2 s later does not register";
    EXPECT_EQ(presses, 1);
    Step(20);  // past 0.5 s since the first
    EXPECT_TRUE(button->IsInteractable());
    EXPECT_TRUE(button->Press());
    EXPECT_EQ(presses, 2);
}

TEST_F(WidgetsTest, ATimedFillEndsOnItsEndValueAndASpeedFillCapsThere) {
    GameObject* g = scene.CreateGameObject("Fill");
    g->AddComponent<RectTransform>();
    auto* image = g->AddComponent<UiImage>();
    auto* slider = g->AddComponent<CustomSlider>();
    slider->fill = image;
    slider->LerpSliderInTime(0.2f, 0.8f, 0.5f);
    EXPECT_FLOAT_EQ(image->fillAmount, 0.2f) << "the first step shows the start";
    Step(15);
    EXPECT_GT(image->fillAmount, 0.4f);
    EXPECT_LT(image->fillAmount, 0.8f);
    Step(30);
    EXPECT_FLOAT_EQ(image->fillAmount, 0.8f);

    slider->LerpSliderBySpeed(0.0f, 0.5f, 2.0f);
    Step(6);
    // The first step runs when started, then one per frame: seven steps of 2/60.
    EXPECT_NEAR(image->fillAmount, 7 * 2.0f / 60.0f, 1e-4f);
    Step(30);
    EXPECT_FLOAT_EQ(image->fillAmount, 0.5f);
}

TEST_F(WidgetsTest, AFollowerStaysOverItsWorldPointAsTheCameraSeesIt) {
    Screen::width = 540;
    Screen::height = 960;
    GameObject* eye = scene.CreateGameObject("Camera");
    eye->transform()->SetPosition({0, 0, -10});
    auto* cam = eye->AddComponent<Camera>();
    cam->orthographic = true;
    cam->orthographicSize = 8;
    GameObject* canvasObject = scene.CreateGameObject("Canvas");
    canvasObject->AddComponent<RectTransform>();
    auto* canvas = canvasObject->AddComponent<Canvas>();
    canvasObject->AddComponent<CanvasScaler>();  // half the reference size on this screen
    GameObject* bar = scene.CreateGameObject("Bar", canvasObject->transform());
    bar->AddComponent<RectTransform>()->SetAnchors({0, 0}, {0, 0});
    auto* follow = bar->AddComponent<UiFollowWorldObject>();
    follow->offset = {0, 150, 0};
    GameObject* animal = scene.CreateGameObject("Animal");
    animal->transform()->SetPosition({2, 1, 0});
    canvas->UpdateLayout({540, 960});
    follow->Init(animal->transform(), cam);
    for (Vector3 at : {Vector3{2, 1, 0}, Vector3{-3, 4, 0}}) {
        animal->transform()->SetPosition(at);
        Step();
        const Vector3 screen = cam->WorldToScreenPoint(at);
        EXPECT_NEAR(bar->transform()->position().x, screen.x, 0.01f);
        EXPECT_NEAR(bar->transform()->position().y, screen.y + 150 * canvas->scaleFactor(), 0.01f)
            << "the offset is in interface units";
    }
}

}  // namespace
}  // namespace tw
