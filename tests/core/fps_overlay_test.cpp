// The frame-rate label appears only while three fingers or more are down.
#include <gtest/gtest.h>

#include "core/fps_overlay.h"
#include "platform/gui/text_label.h"
#include "platform/input/input.h"
#include "platform/scene/scene.h"
#include "platform/scene/transform.h"

namespace tw::test {
namespace {

// Presses and releases scripted touches, runs frames and checks that the label object's active
// flag and text follow the number of fingers down. One scene serves all four steps in order, so
// each step starts from the touches the last one left, and the three-finger limit is crossed both
// upward and downward.
TEST(FpsOverlayTest, ShowsTheRoundedRateOnlyWhileThreeFingersTouch) {
    Input::Reset();
    Scene scene("fps");
    GameObject* root = scene.CreateGameObject("Overlay");
    GameObject* labelObject = scene.CreateGameObject("Label", root->transform());
    auto* label = labelObject->AddComponent<Text>();
    labelObject->SetActive(false);
    root->AddComponent<FpsOverlay>()->label = label;

    struct Step {
        int fingers;
        bool shown;
    };
    for (const Step& step : {Step{2, false}, Step{3, true}, Step{4, true}, Step{1, false}}) {
        for (int f = 0; f < 4; ++f) {
            // Just the difference is pressed or released: from 4 fingers to 1, touches 1, 2 and 3
            // come up and touch 0 stays.
            if (f < step.fingers && !Input::IsDown(f)) Input::Press(f, {10.0f * f, 10.0f});
            if (f >= step.fingers && Input::IsDown(f)) Input::Release(f);
        }
        for (int frame = 0; frame < 2; ++frame) {
            Input::BeginFrame();
            scene.Frame(1.0f / 48.0f);
        }
        EXPECT_EQ(labelObject->activeSelf(), step.shown) << step.fingers << " fingers";
        if (step.shown) EXPECT_EQ(label->text, "FPS = 48");
    }
    Input::Reset();
}

}  // namespace
}  // namespace tw::test
