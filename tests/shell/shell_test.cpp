// The app shell's rules: the resolution reduction, the notched-screen test and safe zone, the
// developer log's limit, and the frame-rate texts.
#include <gtest/gtest.h>

#include "platform/gui/canvas.h"
#include "platform/input/input.h"
#include "platform/render/image.h"
#include "platform/scene/scene.h"
#include "shell/app.h"
#include "shell/notch_layout.h"
#include "shell/resolution_down_scaler.h"
#include "shell/share_screen_button.h"
#include "shell/share_screen_set.h"

namespace tw::test {
namespace {

TEST(ShellTest, TheResolutionReductionKeepsThreeQuartersOfTheWidthAndNeverGoesBelow720) {
    // The width is cut to three quarters, raised to 720 if it falls below, and the height then
    // follows the new width. For 800x1280, 600 becomes 720 and the height is 1280 * 720 / 800 =
    // 1152. For 1125x2436, 843.75 is cut to 843, which gives a height of 1825, where three
    // quarters of 2436 would be 1827. A 540 wide screen is enlarged to 720, and in landscape it is
    // still the width that counts.
    const struct {
        int w, h, newW, newH;
    } cases[] = {{1080, 1920, 810, 1440}, {720, 1280, 720, 1280}, {800, 1280, 720, 1152},
                 {1440, 2560, 1080, 1920}, {1125, 2436, 843, 1825}, {540, 960, 720, 1280},
                 {2560, 1440, 1920, 1080}};
    for (const auto& c : cases) {
        const Resolution r = ResolutionDownScaler::Reduced(c.w, c.h);
        EXPECT_EQ(r.width, c.newW) << c.w << "x" << c.h;
        EXPECT_EQ(r.height, c.newH) << c.w << "x" << c.h;
    }
}

TEST(ShellTest, AScreenLongerThan1Point8TimesItsWidthIsNotched) {
    // The longer side is divided by the shorter, so 2436x1125 counts just like 1125x2436. The
    // limit itself is not notched: 1000x1800 is exactly 1.8 and fails, 1000x1801 passes. A width
    // of zero gives false.
    const struct {
        int w, h;
        bool notched;
    } cases[] = {{1125, 2436, true}, {1080, 1920, false}, {2436, 1125, true}, {1080, 2160, true},
                 {1000, 1800, false}, {1000, 1801, true}, {540, 960, false}, {0, 960, false}};
    for (const auto& c : cases) EXPECT_EQ(NotchLayout::IsNotched(c.w, c.h), c.notched) << c.w << "x" << c.h;
    EXPECT_NEAR(NotchLayout::Ratio(1080, 1920), 1.7778f, 1e-3f);
}

TEST(ShellTest, OnANotchedScreenTheSafeZoneKeepsClearOfTheEdgesAndTheMasterSetsTheInsets) {
    // The notch flags are static, so values left by an earlier test are cleared first.
    NotchLayout::ResetClassState();
    Scene scene("notch");
    GameObject* canvas = scene.CreateGameObject("Canvas");
    canvas->AddComponent<CanvasScaler>();
    GameObject* g = scene.CreateGameObject("Layout", canvas->transform());
    // The object stays inactive, so the layout is worked out by the direct SetUIOffsets() call
    // below, for a screen size chosen by the test.
    g->SetActive(false);
    auto* layout = g->AddComponent<NotchLayout>();
    layout->isMaster = true;
    layout->SetUIOffsets(1125, 2436);
    EXPECT_TRUE(NotchLayout::iPhoneX);
    EXPECT_FALSE(NotchLayout::isLandscape);
    EXPECT_GT(SafeArea::top, SafeArea::bottom) << "the notch takes more than the home bar";
    EXPECT_GT(SafeArea::bottom, 0.0f);
    // The points close in on the margins of a 1125x2436 screen. At x 562, y 50 is too near the
    // edge, while (50, 120) is allowed, and x 20 is refused where x 50 is not. At the far sides,
    // 2400 is 36 short of the height and 1110 is 15 short of the width, and both are refused.
    const struct {
        float x, y;
        bool safe;
    } cases[] = {{562, 1218, true}, {562, 50, false}, {562, 2400, false}, {20, 1218, false}, {1110, 1218, false},
                 {50, 120, true}};
    for (const auto& c : cases) EXPECT_EQ(NotchLayout::IsPosInSafeZone({c.x, c.y}), c.safe) << c.x << "," << c.y;
    // Clears the notch for the last check, where a point right in the corner is accepted, and
    // leaves no flags behind for later tests.
    NotchLayout::ResetClassState();
    EXPECT_TRUE(NotchLayout::IsPosInSafeZone({1, 1})) << "without a notch everything is safe";
}

TEST(ShellTest, TheDeveloperLogHoldsAtMostOneMoreThanMaxLogsAndDropsTheOldestFirst) {
    Scene scene("log");
    GameObject* g = scene.CreateGameObject("App");
    // Keeps the component inactive, so the log holds just the lines given to HandleLog() here.
    g->SetActive(false);
    App* app = g->AddComponent<App>();
    for (int i = 0; i < 30; ++i) {
        app->HandleLog("line " + std::to_string(i), "", "Log");
        // Checked after each line, so the limit may not be exceeded even for a moment between two
        // calls.
        EXPECT_LE(app->Log().size(), 21u) << "after line " << i;
    }
    ASSERT_EQ(app->Log().size(), 21u);
    EXPECT_EQ(app->Log().front().guiString, "Log: line 9");
    EXPECT_EQ(app->Log().back().guiString, "Log: line 29");
    app->HandleLog("boom", "first\nsecond\nthird\nfourth\nfifth", "Exception");
    EXPECT_EQ(app->Log().size(), 21u);
    EXPECT_EQ(app->Log().back().guiString, "Exception: boom\nfirst\nsecond\nthird") << "three lines of the trace";
    EXPECT_EQ(app->Log().front().guiString, "Log: line 10");
}

TEST(ShellTest, TheFrameRateTextHasTwoDecimalsAndTurnsYellowThenRedAsItFalls) {
    Scene scene("fps");
    App* app = scene.CreateGameObject("App")->AddComponent<App>();
    // The text is rounded, not cut: 59.996 becomes 60.00.
    EXPECT_EQ(App::FpsText(59.996f), "60.00 FPS");
    EXPECT_EQ(App::FpsText(9.5f), "9.50 FPS");
    // Both limits belong to the better colour: below 10 is red, 10 up to just under 30 is yellow,
    // and 30 is already green.
    EXPECT_EQ(app->FpsColour(9.99f), Color::red());
    EXPECT_EQ(app->FpsColour(10.0f), Color::yellow());
    EXPECT_EQ(app->FpsColour(29.9f), Color::yellow());
    EXPECT_EQ(app->FpsColour(30.0f), Color::green());
}

TEST(ShellTest, TheShareTextFillsInTheScoreAndAddsTheStorePage) {
    // The score replaces {0}. A text without that mark stays as it is and the score is dropped,
    // but the store link still follows after a space.
    EXPECT_EQ(ShareScreenButton::ShareText("I ran {0}!", 1250, "com.tumblewick.game"),
              "I ran 1250! https://play.google.com/store/apps/details?id=com.tumblewick.game");
    EXPECT_EQ(ShareScreenButton::ShareText("No score here", 3, "x"), "No score here https://play.google.com/store/apps/details?id=x");
}

TEST(ShellTest, TheSharedPictureIsTheTopSquareOfAPortraitFrame) {
    Image frame(4, 6);
    // Each pixel holds its own position as y * 10 + x, so (3, 3) must read 33. Row 0 is the top,
    // and a square taken from the bottom would start at row 2 and have 20 at (0, 0).
    for (int y = 0; y < 6; ++y)
        for (int x = 0; x < 4; ++x) frame.At(x, y)[0] = static_cast<uint8_t>(y * 10 + x);
    const Image square = ShareScreenSet::SquareFromTop(frame);
    ASSERT_EQ(square.width, 4);
    ASSERT_EQ(square.height, 4);
    EXPECT_EQ(square.At(3, 3)[0], 33);
    EXPECT_EQ(square.At(0, 0)[0], 0);
}

}  // namespace
}  // namespace tw::test
