// The shipped HUD template laid out on a phone screen: everything it shows stays inside the safe
// area, whatever the notch takes, at both screen sizes the game is made for.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>

#include "core/game_ui_controller.h"
#include "game/register.h"
#include "platform/content/content.h"
#include "platform/gui/canvas.h"
#include "platform/input/input.h"
#include "platform/scene/scene.h"
#include "platform/scene/transform.h"

namespace tw {
namespace {

struct Inset {
    float top, bottom, left, right;
};

class HudLayoutTest : public ::testing::TestWithParam<Vector2> {
protected:
    void SetUp() override {
        RegisterGameComponents();
        content = std::make_unique<Content>(TW_TEST_DATA_DIR);
        ASSERT_TRUE(content->LoadProject());
    }
    void TearDown() override { SafeArea::left = SafeArea::right = SafeArea::top = SafeArea::bottom = 0; }

    // The HUD under a canvas like the game's, laid out for the screen with the given insets.
    GameObject* LayOut(Vector2 screen, Inset inset) {
        SafeArea::top = inset.top;
        SafeArea::bottom = inset.bottom;
        SafeArea::left = inset.left;
        SafeArea::right = inset.right;
        GameObject* ui = content->BuildObject(scene,
                                              {{"name", "UI"},
                                               {"components",
                                                {{{"type", "RectTransform"}},
                                                 {{"type", "Canvas"}},
                                                 {{"type", "CanvasScaler"},
                                                  {"referenceResolution", {1080, 1920}},
                                                  {"matchWidthOrHeight", 0.5}}}},
                                               {"children", {{{"name", "HUD"}, {"template", "HUDPanel"}}}}},
                                              "hud layout test");
        EXPECT_NE(ui, nullptr);
        for (const auto& e : content->errors()) ADD_FAILURE() << e.ToString();
        GameObject* hud = ui->transform()->Find("HUD")->gameObject();
        hud->SetActive(true);
        // Every part that can show, shown.
        for (const char* part : {"Safe/Content/Warning", "Safe/Content/Hints", "Safe/Content/Hints/Text",
                                 "Safe/Content/DistanceBar/HighScoreMarker"})
            hud->transform()->Find(part)->gameObject()->SetActive(true);
        ui->GetComponent<Canvas>()->UpdateLayout(screen);
        return hud;
    }
    // The screen box of a part.
    static Rect Box(GameObject* hud, const char* path) {
        auto corners = RectTransformOf(hud->transform()->Find(path)->gameObject())->GetWorldCorners();
        const float x0 = std::min(corners[0].x, corners[2].x), x1 = std::max(corners[0].x, corners[2].x);
        const float y0 = std::min(corners[0].y, corners[2].y), y1 = std::max(corners[0].y, corners[2].y);
        return Rect{x0, y0, x1 - x0, y1 - y0};
    }

    Scene scene;
    std::unique_ptr<Content> content;
};

TEST_P(HudLayoutTest, EveryPartStaysInsideTheSafeArea) {
    const Vector2 screen = GetParam();
    const float s = screen.y / 960.0f;
    // The game stands upright: a notch takes the top, a home bar the bottom.
    for (const Inset inset : {Inset{0, 0, 0, 0}, Inset{88 * s, 34 * s, 0, 0}, Inset{140 * s, 60 * s, 0, 0}}) {
        GameObject* hud = LayOut(screen, inset);
        for (const char* part : {"Safe/Content/Coins", "Safe/Content/Score", "Safe/Content/Pause",
                                 "Safe/Content/DistanceBar", "Safe/Content/DistanceBar/Start",
                                 "Safe/Content/DistanceBar/End", "Safe/Content/DistanceBar/HighScoreMarker",
                                 "Safe/Content/Warning", "Safe/Content/Hints"}) {
            const Rect box = Box(hud, part);
            SCOPED_TRACE(std::string(part) + " at " + std::to_string(screen.x) + "x" + std::to_string(screen.y) +
                         ", top inset " + std::to_string(inset.top) + ", side " + std::to_string(inset.left));
            EXPECT_GE(box.xMin(), inset.left - 0.5f);
            EXPECT_LE(box.xMax(), screen.x - inset.right + 0.5f);
            EXPECT_GE(box.yMin(), inset.bottom - 0.5f);
            EXPECT_LE(box.yMax(), screen.y - inset.top + 0.5f);
        }
        // The top row side by side: coins, score (six digits wide), pause; the bar and its flag under it.
        const Rect coins = Box(hud, "Safe/Content/Coins"), score = Box(hud, "Safe/Content/Score"),
                   pause = Box(hud, "Safe/Content/Pause"), bar = Box(hud, "Safe/Content/DistanceBar");
        EXPECT_LE(coins.xMax(), score.xMin() + 0.5f);
        EXPECT_LE(score.xMax(), pause.xMin() + 0.5f);
        EXPECT_LE(bar.yMax(), std::min(score.yMin(), coins.yMin()) + 0.5f);
        scene.Destroy(hud->transform()->parent()->gameObject());
        scene.FlushDestroyed();
    }
}

INSTANTIATE_TEST_SUITE_P(PhoneSizes, HudLayoutTest, ::testing::Values(Vector2{540, 960}, Vector2{1080, 1920}));

}  // namespace
}  // namespace tw
