// The interface as drawn: headless captures through the software renderer, input fields and the
// harness commands.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "platform/automation/harness.h"
#include "platform/gui/gui_harness.h"
#include "platform/gui/input_field.h"
#include "platform/gui/rect_mask.h"
#include "platform/gui/ui_image.h"
#include "platform/input/input.h"
#include "platform/render/renderer.h"
#include "platform/render/text/text.h"
#include "platform/scene/time.h"
#include "support/run_game.h"

namespace tw {
namespace {

const Color kRed{1, 0, 0, 1};

// Runs a scene with input, interface and renderer, and judges the result by the pixels of a
// capture. Two units are in use: boxes and the points given to At are in reference units (1080 x
// 1920), while Input::Press and Tap take screen pixels (540 x 960). The middle of the screen is
// {540, 960} in the first and {270, 480} in the second.
class GuiDrawTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Time, input, events, typed text and the screen size are static and outlive a test, so
        // each test sets them back before it builds anything.
        Time::Reset();
        Input::Reset();
        EventSystem::Reset();
        TextInput::Clear();
        Screen::width = 540;
        Screen::height = 960;
        scene.AddSystem(&input);
        scene.AddSystem(&gui);
        renderer.Attach(scene);
        // The root stays suspended until its three components are attached; FinishConstruction
        // then lets it start with all of them in place.
        GameObject* root = scene.CreateSuspended("Canvas");
        root->AddComponent<RectTransform>();
        canvas = root->AddComponent<Canvas>();
        root->AddComponent<CanvasScaler>();  // 1080 x 1920 reference: half size on this screen
        scene.FinishConstruction(root);
    }
    // Detached here while the scene still exists, since the members are destroyed only after
    // TearDown.
    void TearDown() override { renderer.Detach(); }

    // A rectangle centred at (x, y) in reference units from the lower-left corner.
    RectTransform* Box(GameObject* parent, const char* name, Vector2 centre, Vector2 size) {
        GameObject* g = scene.CreateGameObject(name, parent->transform());
        auto* r = g->AddComponent<RectTransform>();
        // With both anchors on the parent's lower-left corner, the position counts from that
        // corner and the size delta is the full size. For a nested box the corner is that of its
        // parent, not of the screen: {150, 60} is the middle of a 300 x 120 button.
        r->anchorMin = r->anchorMax = {0, 0};
        r->SetAnchoredPosition(centre);
        r->SetSizeDelta(size);
        return r;
    }
    // A failed capture is recorded with the renderer's message, and the test goes on with the
    // image as it was left.
    Image Capture() {
        Image img;
        std::string error;
        EXPECT_TRUE(renderer.Capture(img, &error)) << error;
        return img;
    }
    // Window pixel for a point in reference units (y up).
    static Color At(const Image& img, Vector2 ref) {
        // Halves the units and turns y over, because image rows count from the top: {540, 960}
        // becomes x 270, y 960 - 1 - 480 = 479.
        int x = static_cast<int>(ref.x * 0.5f), y = img.height - 1 - static_cast<int>(ref.y * 0.5f);
        return img.Pixel(x, y);
    }
    // Alpha is not compared. The tolerance of 0.06 is about 15 steps out of 255, which leaves room
    // for blending and rounding.
    static bool Near(Color a, Color b, float tol = 0.06f) {
        return std::fabs(a.r - b.r) < tol && std::fabs(a.g - b.g) < tol && std::fabs(a.b - b.b) < tol;
    }
    void Step(int frames = 1) {
        for (int i = 0; i < frames; ++i) scene.Frame(1.0f / 60.0f);
    }
    // Takes screen pixels. The press gets a frame of its own, so that it is seen as held before it
    // is released, and two more frames let the click and what follows from it run.
    void Tap(Vector2 screen) {
        Input::Press(0, screen);
        Step();
        Input::Release(0);
        Step(2);
    }

    Scene scene;
    InputSystem input;
    GuiSystem gui;
    Renderer renderer;
    Canvas* canvas = nullptr;
};

TEST_F(GuiDrawTest, FilledImagesCoverTheirShare) {
    // The sample points lie close to the expected edge. 30% of 400 units is 120, so the fill from
    // the left ends at 460, between the samples at 450 and 480; from the right it ends at 620,
    // between 630 and 600. A quarter turn clockwise from the top covers the upper right quadrant,
    // and three quarters leave only the upper left one empty.
    const struct {
        const char* what;
        FillMethod method;
        int origin;
        float amount;
        Vector2 filled[2], empty[2];  // reference units; the image spans 340..740 x 760..1160
    } cases[] = {
        {"horizontal from the left, 30%", FillMethod::Horizontal, 0, 0.3f, {{360, 960}, {450, 1100}}, {{480, 960}, {700, 800}}},
        {"horizontal from the right, 30%", FillMethod::Horizontal, 1, 0.3f, {{720, 960}, {630, 800}}, {{600, 960}, {360, 1100}}},
        {"vertical from the bottom, half", FillMethod::Vertical, 0, 0.5f, {{540, 800}, {700, 940}}, {{540, 1000}, {360, 1140}}},
        {"radial from the top, a quarter clockwise", FillMethod::Radial360, 2, 0.25f, {{600, 1020}, {700, 1140}},
         {{480, 1020}, {600, 900}}},
        {"radial from the top, three quarters clockwise", FillMethod::Radial360, 2, 0.75f, {{600, 900}, {480, 900}},
         {{480, 1020}, {360, 1140}}},
    };
    RectTransform* r = Box(canvas->gameObject(), "Bar", {540, 960}, {400, 400});
    auto* image = r->gameObject()->AddComponent<UiImage>();
    image->color = kRed;
    image->type = ImageType::Filled;
    // One image is changed in place for all cases, so each capture also shows that new fill
    // settings take effect.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        image->fillMethod = c.method;
        image->fillOrigin = c.origin;
        image->fillAmount = c.amount;
        Image shot = Capture();
        for (Vector2 p : c.filled) EXPECT_TRUE(Near(At(shot, p), kRed)) << "at " << p.x << "," << p.y;
        for (Vector2 p : c.empty) EXPECT_TRUE(Near(At(shot, p), Color::black())) << "at " << p.x << "," << p.y;
    }
}

TEST_F(GuiDrawTest, GroupAlphaAndShapesShowInTheColour) {
    RectTransform* panel = Box(canvas->gameObject(), "Panel", {540, 960}, {400, 400});
    auto* dot = panel->gameObject()->AddComponent<UiImage>();
    dot->shape = ImageShape::Circle;
    dot->color = kRed;
    // The corner sample is 180 units from the centre on both axes, about 255 in a straight line,
    // so it lies outside the circle's radius of 200 but inside the box.
    Image shot = Capture();
    EXPECT_TRUE(Near(At(shot, {540, 960}), kRed));
    EXPECT_TRUE(Near(At(shot, {360, 780}), Color::black()));  // a corner of the box, outside the circle
    // The group sits on the same object as the image and dims it too. Half of pure red over the
    // black background gives 0.5.
    panel->gameObject()->AddComponent<CanvasGroup>()->alpha = 0.5f;
    shot = Capture();
    EXPECT_TRUE(Near(At(shot, {540, 960}), Color{0.5f, 0, 0, 1}));
}

TEST_F(GuiDrawTest, TextInkStaysInsideItsRectangleByAlignment) {
    // The test measures glyph pixels, so the text system has to be ready before the first capture.
    ASSERT_TRUE(TextSystem::Get().Init());
    RectTransform* r = Box(canvas->gameObject(), "Label", {540, 960}, {800, 300});
    auto* text = r->gameObject()->AddComponent<Text>();
    text->text = "Jump!";
    text->fontSize = 80;
    text->color = Color::white();
    // The rectangle in window pixels: x 70..470, y 405..555.
    const int left = 70, right = 470, top = 405, bottom = 555;
    // Columns count from the left and rows from the top, 0 to 2, and col also indexes expectX
    // below.
    const struct {
        TextAnchor anchor;
        int col, row;
    } cases[] = {{TextAnchor::UpperLeft, 0, 0},   {TextAnchor::MiddleCenter, 1, 1}, {TextAnchor::LowerRight, 2, 2},
                 {TextAnchor::UpperRight, 2, 0}, {TextAnchor::LowerLeft, 0, 2}};
    for (const auto& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.anchor));
        text->alignment = c.anchor;
        Image shot = Capture();
        // The bounding box of the bright pixels starts inside out, so the first one found sets all
        // four sides. If there is none, x1 stays -1 and the assertion after the loop stops the
        // test before the box is used.
        int x0 = shot.width, x1 = -1, y0 = shot.height, y1 = -1;
        for (int y = 0; y < shot.height; ++y)
            for (int x = 0; x < shot.width; ++x)
                if (shot.Pixel(x, y).r > 0.5f) {
                    x0 = std::min(x0, x);
                    x1 = std::max(x1, x);
                    y0 = std::min(y0, y);
                    y1 = std::max(y1, y);
                }
        ASSERT_GE(x1, 0) << "no ink";
        // Glyphs like J may overhang their box by a pixel or two.
        EXPECT_GE(x0, left - 3);
        EXPECT_LE(x1, right + 3);
        EXPECT_GE(y0, top - 3);
        EXPECT_LE(y1, bottom + 3);
        float cx = (x0 + x1) * 0.5f, cy = (y0 + y1) * 0.5f;
        // Ink aligned to a side should touch that side, so its centre is expected half the ink's
        // width away from it. This way the test needs no knowledge of how wide the word is drawn.
        const float expectX[3] = {left + (x1 - x0) * 0.5f, (left + right) * 0.5f, right - (x1 - x0) * 0.5f};
        EXPECT_NEAR(cx, expectX[c.col], 12.0f);
        // Rows count downward, so upper means a smaller y. Top and bottom are only checked to be
        // at least 20 pixels off the middle, because line height puts space around the ink.
        if (c.row == 0) {
            EXPECT_LT(cy, (top + bottom) * 0.5f - 20);
        }
        if (c.row == 1) {
            EXPECT_NEAR(cy, (top + bottom) * 0.5f, 12.0f);
        }
        if (c.row == 2) {
            EXPECT_GT(cy, (top + bottom) * 0.5f + 20);
        }
    }
    // The picture is made again only when what it shows changes.
    int renders = text->renderCount();
    Capture();
    Capture();
    EXPECT_EQ(text->renderCount(), renders);
    // A changed string may cost one new picture, not more.
    text->text = "Jump again!";
    Capture();
    EXPECT_EQ(text->renderCount(), renders + 1);
}

TEST_F(GuiDrawTest, MaskClipsChildrenToItsRectangle) {
    RectTransform* view = Box(canvas->gameObject(), "Viewport", {540, 960}, {400, 200});
    // The card is centred in the viewport and covers 40..1040 x 460..1460 in reference units, far
    // beyond the viewport's 340..740 x 860..1060. Every sample below lies on the card, so where
    // red is missing only the mask can have removed it.
    RectTransform* big = Box(view->gameObject(), "Card", {200, 100}, {1000, 1000});
    big->gameObject()->AddComponent<UiImage>()->color = kRed;
    Image open = Capture();
    EXPECT_TRUE(Near(At(open, {540, 1300}), kRed));  // no mask yet: the card spills out
    view->gameObject()->AddComponent<RectMask>();
    Image clipped = Capture();
    const struct {
        Vector2 at;
        bool red;
    } points[] = {{{540, 960}, true}, {{350, 870}, true}, {{730, 1050}, true},
                  {{540, 1300}, false}, {{320, 960}, false}, {{760, 960}, false}, {{540, 840}, false}};
    for (const auto& p : points)
        EXPECT_EQ(Near(At(clipped, p.at), kRed), p.red) << p.at.x << "," << p.at.y;
}

TEST_F(GuiDrawTest, ButtonTintFollowsItsState) {
    RectTransform* r = Box(canvas->gameObject(), "Play", {540, 960}, {400, 200});
    auto* face = r->gameObject()->AddComponent<UiImage>();
    // White leaves the button's tint as it is, so the captured pixel can be compared directly with
    // the state's colour.
    face->color = Color::white();
    auto* button = r->gameObject()->AddComponent<Button>();
    button->targetGraphic = face;
    button->normalColor = {0, 1, 0, 1};
    button->pressedColor = {0, 0, 1, 1};
    button->disabledColor = {1, 0, 0, 1};
    EXPECT_TRUE(Near(At(Capture(), {540, 960}), button->normalColor));
    // Screen pixels: this is the middle of the button, the same spot that At reads as {540, 960}.
    // The press has to go through a frame before the tint follows it.
    Input::Press(0, {270, 480});
    Step();
    EXPECT_TRUE(Near(At(Capture(), {540, 960}), button->pressedColor));
    Input::Release(0);
    Step(2);
    EXPECT_TRUE(Near(At(Capture(), {540, 960}), button->normalColor));
    // No frame is run between this and the capture: the tint must follow the flag at drawing time.
    button->SetInteractable(false);
    EXPECT_TRUE(Near(At(Capture(), {540, 960}), button->disabledColor));
    // The button's own flag is on again, so the disabled colour that follows can only come from
    // the group.
    button->SetInteractable(true);
    r->gameObject()->AddComponent<CanvasGroup>()->interactable = false;  // a group above turns it off too
    EXPECT_TRUE(Near(At(Capture(), {540, 960}), button->disabledColor));
}

TEST_F(GuiDrawTest, PointerOverLooksThroughGroupsThatLetTouchesPass) {
    // The panel covers the whole screen but has no graphic, so a touch at {20, 20} is over nothing
    // even when the group blocks touches. At {270, 480} the button is hit, unless the group lets
    // touches pass; then it is skipped along with the panel.
    RectTransform* panel = Box(canvas->gameObject(), "Panel", {540, 960}, {1080, 1920});
    auto* group = panel->gameObject()->AddComponent<CanvasGroup>();
    RectTransform* b = Box(panel->gameObject(), "Button", {540, 960}, {400, 200});
    b->gameObject()->AddComponent<UiImage>();
    b->gameObject()->AddComponent<Button>();
    const struct {
        bool blocks;
        Vector2 at;
        bool over;
    } cases[] = {{true, {270, 480}, true}, {true, {20, 20}, false}, {false, {270, 480}, false}, {false, {20, 20}, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.blocks << " " << c.at.x);
        group->blocksRaycasts = c.blocks;
        Step();
        Input::Press(0, c.at);
        Step();
        // Asked while the finger is still down; the release below leaves the next case a clean
        // start.
        EXPECT_EQ(EventSystem::IsPointerOverGameObject(), c.over);
        Input::Release(0);
        Step(2);
    }
}

TEST_F(GuiDrawTest, InputFieldTakesTypedTextWithinItsLimit) {
    RectTransform* r = Box(canvas->gameObject(), "Name", {540, 960}, {600, 120});
    r->gameObject()->AddComponent<UiImage>();
    auto* field = r->gameObject()->AddComponent<InputField>();
    RectTransform* tr = Box(r->gameObject(), "Text", {300, 60}, {560, 100});
    auto* label = tr->gameObject()->AddComponent<Text>();
    // The label covers most of the field, and as a touch target it would be the one hit instead of
    // the field below it.
    label->raycastTarget = false;
    field->textComponent = label;
    field->characterLimit = 5;
    std::vector<std::string> changes, ended;
    field->onValueChanged.AddListener([&](const std::string& s) { changes.push_back(s); });
    field->onEndEdit.AddListener([&](const std::string& s) { ended.push_back(s); });

    TextInput::Feed("ignored");  // nothing has focus yet
    Step();
    EXPECT_EQ(field->text(), "");
    Tap({270, 480});  // a click gives focus
    ASSERT_TRUE(field->isFocused());

    // The limit counts characters, not bytes: "Zuriñ" is five characters in six bytes and fits.
    // Text that is too long is cut, not refused: of "ñaki" only the first letter finds room after
    // "Zuri", and after "Zu" three of the five Japanese characters are taken.
    const struct {
        const char* feed;  // text; "\b" is backspace
        const char* expected;
    } steps[] = {{"Zu", "Zu"}, {"ri", "Zuri"}, {"ñaki", "Zuriñ"}, {"\b", "Zuri"}, {"\b\b", "Zu"},
                 {"日本語です", "Zu日本語"}, {"\b", "Zu日本"}};
    for (const auto& s : steps) {
        SCOPED_TRACE(s.feed);
        std::string f = s.feed;
        if (f.find('\b') != std::string::npos) {
            // Backspace is sent as a key, once for each \b, and not as text, so "\b\b" deletes
            // twice within one frame.
            for (char c : f)
                if (c == '\b') TextInput::FeedKey(TextInput::Key::Backspace);
        } else {
            TextInput::Feed(f);
        }
        Step();
        EXPECT_EQ(field->text(), s.expected);
        EXPECT_LE(InputField::CountCharacters(field->text()), 5u);
    }
    // The label shows the same text as the field without being set by the test.
    EXPECT_EQ(label->text, "Zu日本");
    EXPECT_EQ(changes.size(), 8u);  // every step changed it; "\b\b" twice
    TextInput::FeedKey(TextInput::Key::Enter);  // enter ends editing
    Step();
    EXPECT_FALSE(field->isFocused());
    EXPECT_EQ(ended, std::vector<std::string>{"Zu日本"});
    // Editing has ended, so this letter must be dropped like the text fed before the first click.
    TextInput::Feed("x");
    Step();
    EXPECT_EQ(field->text(), "Zu日本");
    // A press elsewhere ends editing too.
    Tap({270, 480});
    ASSERT_TRUE(field->isFocused());
    // In screen pixels the field covers 120..420 x 450..510, so this press misses it.
    Tap({50, 50});
    EXPECT_FALSE(field->isFocused());
    // Ending is reported a second time although the text did not change in between.
    EXPECT_EQ(ended.size(), 2u);
}

// The least a Harness needs to drive the fixture's scene: frames of a fixed length, app events
// ignored and quitting always accepted. It only refers to the scene, which has to outlive it.
class GuiHost : public HarnessHost {
public:
    explicit GuiHost(Scene& s) : scene_(s) {}
    void AdvanceFrame() override { scene_.Frame(1.0f / 60.0f); }
    float FrameSeconds() const override { return 1.0f / 60.0f; }
    Scene& scene() override { return scene_; }
    void AppEvent(std::string_view) override {}
    bool Quit() override { return true; }

private:
    Scene& scene_;
};

TEST_F(GuiDrawTest, HarnessClickRunsTheListOrSaysWhyNot) {
    // Extension commands are kept statically and shared by the process. They are cleared first so
    // that only the gui commands are present, and again at the end so that later tests do not see
    // them.
    Harness::ClearExtensions();
    RegisterGuiHarnessCommands();
    scene.MakeCurrent();
    // Builds a button with a text child, because the caption in the button list is read from the
    // text below the button: Play gets "Play now".
    auto make = [&](const char* name, Vector2 at) {
        RectTransform* r = Box(canvas->gameObject(), name, at, {300, 120});
        r->gameObject()->AddComponent<UiImage>();
        auto* b = r->gameObject()->AddComponent<Button>();
        RectTransform* cap = Box(r->gameObject(), "Caption", {150, 60}, {300, 120});
        cap->gameObject()->AddComponent<Text>()->text = std::string(name) + " now";
        return b;
    };
    Button* play = make("Play", {540, 1400});
    Button* shop = make("Shop", {540, 1000});
    Button* quit = make("Quit", {540, 600});
    Button* away = make("Away", {-2000, 600});  // off screen
    int plays = 0;
    play->onClick.AddListener([&] { ++plays; });
    shop->gameObject()->SetActive(false);
    quit->SetInteractable(false);
    (void)away;
    Step();
    GuiHost host(scene);
    Harness h(host);
    // Play is reached once by its bare name and once by its full path. The other lines each fail
    // for a different reason, and the message has to say which.
    const struct {
        const char* line;
        bool ok;
        const char* says;
    } cases[] = {
        {R"({"cmd":"click","object":"Play"})", true, ""},
        {R"({"cmd":"click","object":"Canvas/Play"})", true, ""},
        {R"({"cmd":"click","object":"Missing"})", false, "no object \"Missing\""},
        {R"({"cmd":"click","object":"Shop"})", false, "inactive"},
        {R"({"cmd":"click","object":"Quit"})", false, "not interactable"},
        {R"({"cmd":"click","object":"Canvas"})", false, "has no Button"},
        {R"({"cmd":"click"})", false, "needs \"object\""},
    };
    int line = 1;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.line);
        auto a = h.Handle(c.line, line++);
        EXPECT_EQ(a["ok"], c.ok) << a.dump();
        if (!c.ok) {
            EXPECT_NE(a.value("error", "").find(c.says), std::string::npos) << a.dump();
        }
    }
    // Only the two accepted clicks ran the listener.
    EXPECT_EQ(plays, 2);
    auto list = h.Handle(R"({"cmd":"buttons"})", line++);
    ASSERT_EQ(list["ok"], true) << list.dump();
    // The whole list is compared, so the buttons left out matter as much as Play: Shop is
    // inactive, Quit cannot be used and Away lies off the screen.
    EXPECT_EQ(list["buttons"].dump(), R"([{"path":"Canvas/Play","name":"Play","caption":"Play now"}])");
    Harness::ClearExtensions();
}

TEST(GuiGalleryBinary, ButtonsAndClickThroughTheGame) {
    test::TempDir dir;
    // Runs the real game without a window, with its data folder inside the temporary one. The
    // script has one command per line, and the answers are read by index in the same order, five
    // with the one for quit.
    test::GameRun r = test::RunGame(dir, "--headless --seed 7 --scene ui_gallery --data-dir " + (dir.path() / "data").string(),
                                    R"({"cmd":"buttons"}
{"cmd":"click","object":"Play"}
{"cmd":"click","object":"Locked"}
{"cmd":"click","object":"Nope"}
{"cmd":"quit"}
)");
    ASSERT_EQ(r.status, 0) << r.err;
    auto a = r.Answers();
    ASSERT_EQ(a.size(), 5u) << r.out;
    ASSERT_EQ(a[0]["ok"], true) << a[0].dump();
    bool sawPlay = false, sawLocked = false;
    // The gallery may list other buttons as well; only these two are looked at.
    for (const auto& b : a[0]["buttons"]) {
        if (b["name"] == "Play") {
            sawPlay = true;
            EXPECT_EQ(b["caption"], "Play");
            // The slash before the name shows that the path includes a parent.
            EXPECT_NE(b["path"].get<std::string>().find("/Play"), std::string::npos);
        }
        if (b["name"] == "Locked") sawLocked = true;
    }
    EXPECT_TRUE(sawPlay) << a[0].dump();
    EXPECT_FALSE(sawLocked);  // not interactable: not listed
    // The same clicks as in the test above, now through the whole program: an accepted one, one on
    // a button that cannot be used and one on a name that does not exist.
    EXPECT_EQ(a[1]["ok"], true) << a[1].dump();
    EXPECT_EQ(a[2]["ok"], false);
    EXPECT_NE(a[2].value("error", "").find("not interactable"), std::string::npos) << a[2].dump();
    EXPECT_EQ(a[3]["ok"], false);
    EXPECT_NE(a[3].value("error", "").find("no object"), std::string::npos) << a[3].dump();
}

}  // namespace
}  // namespace tw
