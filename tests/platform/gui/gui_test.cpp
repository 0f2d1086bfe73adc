/*
 * Checks the interface layer through a small real scene: where rectangles land, which graphic
 * takes a touch, and how buttons, sliders, scroll views and layout groups answer. The fixture
 * builds one canvas, and the tests hang rectangles under it with Rect(). Geometry tests call
 * Layout() and read world corners straight away. Touch tests queue events on the static Input
 * facade and then call Step(), because a queued event has no effect until a scene frame runs.
 * Layout has to come before a press, since hits are tested against the rectangles as last laid
 * out.
 */
#include <gtest/gtest.h>

#include "platform/gui/button.h"
#include "platform/gui/layout_group.h"
#include "platform/gui/scroll_rect.h"
#include "platform/gui/slider.h"
#include "platform/input/input.h"
#include "platform/scene/time.h"

namespace tw {
namespace {

class GuiTest : public ::testing::Test {
protected:
    // Time, Input, EventSystem and Screen are static and outlive a test, so they are put into a
    // known state before the scene is built. At 1080 x 1920 the scaler comes out at 1, which lets
    // the tests write canvas units and screen pixels as the same numbers.
    void SetUp() override {
        Time::Reset();
        Input::Reset();
        EventSystem::Reset();
        Screen::width = 1080;
        Screen::height = 1920;
        scene.AddSystem(&input);
        scene.AddSystem(&gui);
        // The root stays suspended until its rectangle, canvas and scaler are all attached;
        // FinishConstruction then completes it as a whole.
        GameObject* root = scene.CreateSuspended("Canvas");
        root->AddComponent<RectTransform>();
        canvas = root->AddComponent<Canvas>();
        root->AddComponent<CanvasScaler>();
        scene.FinishConstruction(root);
    }
    // Screen is static, so the size set for these tests would otherwise carry over into whatever
    // test runs next in the same process.
    void TearDown() override {
        Screen::width = 540;
        Screen::height = 960;
    }
    // A child with a rectangle: anchors, pivot, anchored position, size delta.
    RectTransform* Rect(GameObject* parent, const char* name, Vector2 aMin, Vector2 aMax, Vector2 pivot, Vector2 pos,
                        Vector2 size) {
        GameObject* g = scene.CreateGameObject(name, parent->transform());
        auto* r = g->AddComponent<RectTransform>();
        r->anchorMin = aMin;
        r->anchorMax = aMax;
        r->pivot = pivot;
        r->SetAnchoredPosition(pos);
        // With both anchors on one point the size delta is the size itself. With stretched anchors
        // it is added to the span between them: -40 on a 1080 wide canvas gives 1040.
        r->SetSizeDelta(size);
        return r;
    }
    // Lays out the fixture's canvas without running a frame, so geometry can be checked with no
    // input or time passing. Other canvases need their own UpdateLayout call.
    void Layout() { canvas->UpdateLayout({static_cast<float>(Screen::width), static_cast<float>(Screen::height)}); }
    // Runs whole scene frames of a fixed 1/60 second, which keeps drag speeds and glide distances
    // the same on any machine.
    void Step(int frames = 1) {
        for (int i = 0; i < frames; ++i) scene.Frame(1.0f / 60.0f);
    }

    Scene scene;
    InputSystem input;
    GuiSystem gui;
    Canvas* canvas = nullptr;
};

// The expected corners follow from anchor point plus position, with the pivot telling which point
// of the rectangle sits there. For the top-left case the anchor is (0, 1920), and adding (20, -30)
// puts the top-left corner at (20, 1890). A size of 200 x 100 then spans 20 to 220 across and 1790
// to 1890 up.
TEST_F(GuiTest, AnchorsAndPivotsPlaceRectangles) {
    // The canvas is 1080 x 1920 at scale 1: world corners are screen pixels.
    const struct {
        const char* what;
        Vector2 aMin, aMax, pivot, pos, size;
        float x0, y0, x1, y1;  // expected lower-left and upper-right corners
    } cases[] = {
        {"centred point anchor", {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {100, 50}, 490, 935, 590, 985},
        {"top-left corner, pivot top-left", {0, 1}, {0, 1}, {0, 1}, {20, -30}, {200, 100}, 20, 1790, 220, 1890},
        {"bottom-right, pivot bottom-right", {1, 0}, {1, 0}, {1, 0}, {-10, 10}, {100, 100}, 970, 10, 1070, 110},
        {"stretched with insets", {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {-40, -100}, 20, 50, 1060, 1870},
        {"stretched width, fixed height", {0, 1}, {1, 1}, {0.5f, 1}, {0, -10}, {0, 80}, 0, 1830, 1080, 1910},
        {"half stretch, pivot off centre", {0.25f, 0.5f}, {0.75f, 0.5f}, {0, 0}, {0, 0}, {0, 40}, 270, 960, 810, 1000},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        RectTransform* r = Rect(canvas->gameObject(), c.what, c.aMin, c.aMax, c.pivot, c.pos, c.size);
        Layout();
        // Index 0 is the lower-left corner and index 2 the upper-right one; together they fix an
        // unrotated rectangle.
        auto corners = r->GetWorldCorners();
        EXPECT_NEAR(corners[0].x, c.x0, 1e-3f);
        EXPECT_NEAR(corners[0].y, c.y0, 1e-3f);
        EXPECT_NEAR(corners[2].x, c.x1, 1e-3f);
        EXPECT_NEAR(corners[2].y, c.y1, 1e-3f);
    }
}

TEST_F(GuiTest, ChildrenFollowTheirParentAndMovesAreReadBack) {
    RectTransform* panel = Rect(canvas->gameObject(), "Panel", {0, 0}, {0, 0}, {0, 0}, {100, 100}, {400, 200});
    RectTransform* child = Rect(panel->gameObject(), "Child", {1, 1}, {1, 1}, {1, 1}, {0, 0}, {50, 50});
    Layout();
    // The panel starts at x 100 and is 400 wide, so its upper-right anchor, and the child's
    // matching pivot, lie at 500.
    EXPECT_NEAR(child->GetWorldCorners()[2].x, 500, 1e-3f);
    panel->SetSizeDelta({600, 200});
    Layout();
    EXPECT_NEAR(child->GetWorldCorners()[2].x, 700, 1e-3f);  // anchored to the growing corner
    // Code that moves the Transform directly moves the anchored position with it.
    child->transform()->SetLocalPosition({-100, 0, 0});
    Layout();
    // The local position counts from the panel's pivot, its lower-left corner, while the anchor is
    // 600 to the right of that. Local -100 is therefore an anchored position of -700, and in world
    // space 100 - 100 = 0.
    EXPECT_NEAR(child->anchoredPosition().x, -100 - 600, 1e-3f);  // measured from its anchor
    EXPECT_NEAR(child->GetWorldCorners()[2].x, 100 - 100, 1e-3f);
}

// Match 0 follows the width ratio and match 1 the height ratio, against 1080 x 1920. A 1080 x 2400
// screen has ratios 1 and 1.25, and halfway between them the expected scale is the geometric mean,
// sqrt(1 x 1.25), not the average 1.125.
TEST_F(GuiTest, ScalerMatchesWidthHeightOrABlend) {
    auto* scaler = canvas->GetComponent<CanvasScaler>();
    const struct {
        int w, h;
        float match, expected;
    } cases[] = {
        {1080, 1920, 0.0f, 1.0f},    {540, 960, 0.0f, 0.5f},    {1440, 2560, 1.0f, 4.0f / 3.0f},
        {1080, 2400, 0.0f, 1.0f},    {1080, 2400, 1.0f, 1.25f}, {1080, 2400, 0.5f, std::sqrt(1.25f)},
        {2048, 1536, 0.0f, 2048.0f / 1080.0f},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.w << "x" << c.h << " match " << c.match);
        scaler->matchWidthOrHeight = c.match;
        canvas->UpdateLayout({static_cast<float>(c.w), static_cast<float>(c.h)});
        EXPECT_NEAR(canvas->scaleFactor(), c.expected, 1e-4f);
        // The type is written with its namespace because the fixture's Rect() method hides the
        // plain name here. The root is measured in canvas units: on a 540 wide screen at scale 0.5
        // it is 1080 wide.
        tw::Rect root = RectTransformOf(canvas->gameObject())->rect();
        EXPECT_NEAR(root.width * c.expected, c.w, 1e-2f);  // the root covers the screen
    }
}

// The button covers 440 to 640 across and 910 to 1010 up, so (639, 1009) is just inside and (641,
// 960) just outside. The point (150, 150) lies on the decoration, which has a graphic but refuses
// raycasts.
TEST_F(GuiTest, PointerOverInterfaceOnlyOverGraphicsThatTakeTouches) {
    RectTransform* b = Rect(canvas->gameObject(), "Button", {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {200, 100});
    b->gameObject()->AddComponent<Graphic>();
    b->gameObject()->AddComponent<Button>();
    RectTransform* deco = Rect(canvas->gameObject(), "Decoration", {0, 0}, {0, 0}, {0, 0}, {0, 0}, {300, 300});
    deco->gameObject()->AddComponent<Graphic>()->raycastTarget = false;
    Layout();
    const struct {
        Vector2 at;
        bool over;
    } cases[] = {{{540, 960}, true}, {{100, 1800}, false}, {{150, 150}, false}, {{639, 1009}, true}, {{641, 960}, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.at.x << "," << c.at.y);
        Input::Press(0, c.at);
        Step();
        EXPECT_EQ(EventSystem::IsPointerOverGameObject(), c.over);
        Input::Release(0);
        // One frame shows the touch as ended and the next drops it, so the following case starts
        // with no finger down.
        Step(2);
    }
}

// The buttons are centred on x 240 and 840. A click belongs to the finger that pressed the button,
// so lifting one finger must neither click the other button nor lose the press still held there.
TEST_F(GuiTest, TwoFingersOnTwoButtonsEachClickTheirOwnWhateverOrderTheyLift) {
    auto button = [&](const char* name, float x, int* clicks) {
        RectTransform* r = Rect(canvas->gameObject(), name, {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {x, 0}, {200, 100});
        r->gameObject()->AddComponent<Graphic>();
        r->gameObject()->AddComponent<Button>()->onClick.AddListener([clicks] { ++*clicks; });
    };
    int left = 0, right = 0;
    button("Left", -300, &left);
    button("Right", 300, &right);
    Layout();
    const Vector2 onLeft{240, 960}, onRight{840, 960};
    for (bool firstUpFirst : {true, false}) {
        SCOPED_TRACE(firstUpFirst ? "the first finger lifts first" : "the second finger lifts first");
        // The counters run on through both rounds, so each round compares against its own starting
        // values.
        const int leftBefore = left, rightBefore = right;
        Input::Press(0, onLeft);
        Step();
        Input::Press(1, onRight);
        Step();
        Input::Release(firstUpFirst ? 0 : 1);
        Step();
        EXPECT_EQ(left - leftBefore, firstUpFirst ? 1 : 0);
        EXPECT_EQ(right - rightBefore, firstUpFirst ? 0 : 1);
        Input::Release(firstUpFirst ? 1 : 0);
        Step(2);
        EXPECT_EQ(left - leftBefore, 1);
        EXPECT_EQ(right - rightBefore, 1);
    }
}

TEST_F(GuiTest, TheTopmostCanvasAnswersFirstAndEqualOrdersKeepTheirOrder) {
    auto layer = [&](const char* name, int order) {
        GameObject* root = scene.CreateSuspended(name);
        root->AddComponent<RectTransform>();
        auto* c = root->AddComponent<Canvas>();
        c->sortingOrder = order;
        root->AddComponent<CanvasScaler>();
        scene.FinishConstruction(root);
        // Stretched anchors with a zero size delta make the graphic cover its whole canvas, so all
        // three layers lie under the tested point. The fixture's own canvas has no graphic and
        // adds no hit.
        RectTransform* r = Rect(root, "Cover", {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {0, 0});
        r->gameObject()->AddComponent<Graphic>();
        c->UpdateLayout({static_cast<float>(Screen::width), static_cast<float>(Screen::height)});
        return r->gameObject();
    };
    GameObject* low = layer("Low", 1);
    GameObject* high = layer("High", 5);
    GameObject* alsoHigh = layer("AlsoHigh", 5);
    // High and AlsoHigh share order 5, so their creation order decides between them; Low, with
    // order 1, comes last although it was created first.
    const std::vector<GameObject*> hits = EventSystem::RaycastAll({540, 960});
    ASSERT_EQ(hits.size(), 3u);
    EXPECT_EQ(hits[0], high);
    EXPECT_EQ(hits[1], alsoHigh) << "equal orders: the canvas that came first stays first";
    EXPECT_EQ(hits[2], low);
    EXPECT_EQ(EventSystem::Raycast({540, 960}), high);
}

TEST_F(GuiTest, ClicksRunTheListOnlyWhenInteractableAndNotBlocked) {
    RectTransform* r = Rect(canvas->gameObject(), "Play", {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {200, 100});
    r->gameObject()->AddComponent<Graphic>();
    auto* button = r->gameObject()->AddComponent<Button>();
    int clicks = 0;
    button->onClick.AddListener([&] { ++clicks; });
    Layout();
    // A click needs both press and release, in separate frames. The extra frame at the end clears
    // the ended touch before the next tap.
    auto tap = [&](Vector2 at) {
        Input::Press(0, at);
        Step();
        Input::Release(0);
        Step(2);
    };
    tap({540, 960});
    EXPECT_EQ(clicks, 1);
    tap({540, 1500});  // beside it
    EXPECT_EQ(clicks, 1);

    // A fading panel on top that blocks touches swallows the tap.
    RectTransform* cover = Rect(canvas->gameObject(), "Fade", {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {0, 0});
    cover->gameObject()->AddComponent<Graphic>();
    auto* group = cover->gameObject()->AddComponent<CanvasGroup>();
    group->alpha = 0.3f;
    // Neither the low alpha nor being non-interactable lets touches through; that depends on
    // blocksRaycasts alone, which is still at its default here.
    group->interactable = false;
    // The cover was added after the last layout and needs its full-screen rectangle before the tap
    // can hit it.
    Layout();
    tap({540, 960});
    EXPECT_EQ(clicks, 1);
    group->blocksRaycasts = false;  // a group that lets touches through
    tap({540, 960});
    EXPECT_EQ(clicks, 2);

    // A group above the button that is not interactable keeps the button from answering.
    auto* own = r->gameObject()->AddComponent<CanvasGroup>();
    own->interactable = false;
    tap({540, 960});
    EXPECT_EQ(clicks, 2);
    // Pressing from code obeys the same group check as a touch and reports the refusal.
    EXPECT_FALSE(button->Press());
    // The group is opened again first, so the next refusal can come only from the button's own
    // flag.
    own->interactable = true;
    button->SetInteractable(false);
    tap({540, 960});
    EXPECT_EQ(clicks, 2);
    EXPECT_EQ(button->TintColor(), button->disabledColor);
}

// Five sets produce four notifications: 12 is clamped to 10, and the following 10 equals the
// stored value, so it is silent. Listeners hear the clamped value, not the one passed in.
TEST_F(GuiTest, SliderClampsAndTellsListeners) {
    RectTransform* area = Rect(canvas->gameObject(), "Volume", {0, 0}, {0, 0}, {0, 0}, {0, 0}, {1000, 40});
    RectTransform* fill = Rect(area->gameObject(), "Fill", {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {0, 0});
    area->gameObject()->AddComponent<Graphic>();
    auto* s = area->gameObject()->AddComponent<Slider>();
    s->fillRect = fill;
    s->minValue = 0;
    s->maxValue = 10;
    std::vector<float> heard;
    s->AddListener([&](float v) { heard.push_back(v); });
    const struct {
        float set, expected;
    } cases[] = {{5, 5}, {-3, 0}, {12, 10}, {10, 10}, {7.5f, 7.5f}};
    for (const auto& c : cases) {
        s->SetValue(c.set);
        EXPECT_FLOAT_EQ(s->value(), c.expected);
    }
    EXPECT_EQ(heard, (std::vector<float>{5, 0, 10, 7.5f}));  // no news when nothing changed
    Layout();
    // The fill shows the value's share of the range: 7.5 out of 10 on a bar 1000 wide ends at x
    // 750.
    EXPECT_NEAR(fill->GetWorldCorners()[2].x, 750, 1e-2f);
    s->wholeNumbers = true;
    s->SetValue(3.4f);
    EXPECT_FLOAT_EQ(s->value(), 3.0f);
    // A press on the bar sets the value from where it landed.
    Input::Press(0, {200, 20});
    Step();
    // The press landed at 200 of 1000, a fifth of the range from 0 to 10.
    EXPECT_FLOAT_EQ(s->value(), 2.0f);
    Input::Release(0);
    Step(2);
}

// The content is 4000 wide in a view of 1080, so its x may run from 0 down to -2920. The drag
// moves 100 pixels a frame, about 6000 a second, far above the speed the test asks for after
// release.
TEST_F(GuiTest, ScrollViewKeepsMovingAfterAFlingAndStopsWhenTold) {
    RectTransform* view = Rect(canvas->gameObject(), "Scroll", {0, 0}, {0, 0}, {0, 0}, {0, 500}, {1080, 400});
    view->gameObject()->AddComponent<Graphic>();
    RectTransform* content = Rect(view->gameObject(), "Content", {0, 0}, {0, 0}, {0, 0}, {0, 0}, {4000, 400});
    auto* scroll = view->gameObject()->AddComponent<ScrollRect>();
    scroll->content = content;
    scroll->vertical = false;
    scroll->movementType = MovementType::Clamped;
    Layout();
    // A quick drag to the left: 600 pixels in 6 frames.
    Input::Press(0, {900, 700});
    Step();
    for (int i = 1; i <= 6; ++i) {
        Input::Move(0, {900.0f - 100.0f * i, 700});
        Step();
    }
    Input::Release(0);
    Step();
    float released = content->anchoredPosition().x;
    // The finger travelled 600 pixels; the bound leaves 100 of slack rather than demanding an
    // exact match.
    EXPECT_LT(released, -500.0f);
    EXPECT_LT(scroll->velocity().x, -1000.0f);
    Step(10);
    float later = content->anchoredPosition().x;
    EXPECT_LT(later, released - 100.0f);  // still gliding
    EXPECT_GT(scroll->velocity().x, -10000.0f);
    // Moving the content left raises the normalized position, from 0 at the start towards 1 at the
    // far end.
    EXPECT_GT(scroll->normalizedPosition().x, 0.0f);
    scroll->StopMovement();
    Step(5);
    EXPECT_FLOAT_EQ(content->anchoredPosition().x, later);
    // Clamped: a long glide stops at the end of the content.
    scroll->SetVelocity({-100000, 0});
    // One second at this speed would carry the content far past its end, so the resting place is
    // set by the clamp and not by the glide running out.
    Step(60);
    EXPECT_NEAR(content->anchoredPosition().x, -(4000.0f - 1080.0f), 1e-2f);
    EXPECT_NEAR(scroll->normalizedPosition().x, 1.0f, 1e-4f);
}

// The padding's first two numbers are left and right. Of the 200 height, 190 remains inside the
// padding, so A, 50 high, starts at 5 + 70 = 75 and B, 100 high, at 5 + 45 = 50.
TEST_F(GuiTest, LayoutGroupPlacesChildrenBySpacingAndPadding) {
    RectTransform* row = Rect(canvas->gameObject(), "Row", {0, 0}, {0, 0}, {0, 0}, {0, 0}, {1000, 200});
    auto* group = row->gameObject()->AddComponent<HorizontalLayoutGroup>();
    group->padding = {10, 20, 5, 5};
    group->spacing = 15;
    group->childAlignment = TextAnchor::MiddleLeft;
    // The children ask for the middle of the row; the group overrides that, or A would start at
    // 450 and not at 10.
    RectTransform* a = Rect(row->gameObject(), "A", {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {100, 50});
    RectTransform* hidden = Rect(row->gameObject(), "Hidden", {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {999, 50});
    // Its width of 999 would push B far to the right if it were counted.
    hidden->gameObject()->SetActive(false);
    RectTransform* b = Rect(row->gameObject(), "B", {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {200, 100});
    Layout();
    auto ca = a->GetWorldCorners(), cb = b->GetWorldCorners();
    EXPECT_NEAR(ca[0].x, 10, 1e-3f);
    EXPECT_NEAR(cb[0].x, 10 + 100 + 15, 1e-3f);  // the inactive child takes no room
    EXPECT_NEAR(ca[0].y, 5 + (190 - 50) / 2.0f, 1e-3f);
    EXPECT_NEAR(cb[0].y, 5 + (190 - 100) / 2.0f, 1e-3f);
    EXPECT_FLOAT_EQ(group->PreferredWidth(), 10 + 100 + 15 + 200 + 20);
    group->childAlignment = TextAnchor::UpperRight;
    Layout();
    // With right alignment the last child ends at the right padding, 980, and its top at 195.
    EXPECT_NEAR(b->GetWorldCorners()[2].x, 1000 - 20, 1e-3f);
    EXPECT_NEAR(b->GetWorldCorners()[2].y, 200 - 5, 1e-3f);
}

}  // namespace
}  // namespace tw
