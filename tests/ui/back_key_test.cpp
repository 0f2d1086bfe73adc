// The back key: handlers take it in turn and the last one acts only when nobody else did; the
// settings screen closes its pages first; the touch blocker lets go by itself.
#include "panels_fixture.h"
#include "platform/input/input.h"
#include "core/game_controller.h"
#include "ui/android_back.h"
#include "ui/input_blocker.h"
#include "ui/settings_back_button_controller.h"
#include "ui/ui_handler.h"

namespace tw::test {
namespace {

class BackKeyTest : public PanelsTest {
protected:
    void SetUp() override { Input::Reset(); }
    void TearDown() override {
        Input::Reset();
        UIHandler::ESCConsumed = false;
        PanelsTest::TearDown();
    }
    void PressBack() {
        Input::PressBack();
        Input::BeginFrame();
        scene.Frame(1.0f / 60.0f);
        Input::BeginFrame();
    }
    // A button that counts its presses and answers the back key.
    AndroidBack* BackButton(GameObject* parent, int& presses, bool bypass = true) {
        GameObject* g = scene.CreateGameObject("Back", parent->transform());
        auto* button = g->AddComponent<Button>();
        button->onClick.AddListener([&presses] { ++presses; });
        auto* back = g->AddComponent<AndroidBack>();
        back->bypassPopup = bypass;
        return back;
    }
};

TEST_F(BackKeyTest, TwoBackButtonsInOneFrameActOnce) {
    Build();
    root->AddComponent<UIHandler>()->currentUIState = GameStates::NUM_ELEMENTS;  // acts on nothing itself
    int first = 0, second = 0;
    BackButton(root, first);
    BackButton(root, second);
    Frames(1);
    PressBack();
    EXPECT_EQ(first + second, 1);
    EXPECT_FALSE(UIHandler::ESCConsumed) << "cleared at the end of the frame by the last handler";
    Frames(1);  // no key this frame
    EXPECT_EQ(first + second, 1);
    PressBack();  // the next press is taken again
    EXPECT_EQ(first + second, 2);
}

TEST_F(BackKeyTest, ABackButtonWithoutBypassLeavesTheKeyAlone) {
    Build();
    int presses = 0;
    BackButton(root, presses, false);
    Frames(1);
    PressBack();
    EXPECT_EQ(presses, 0);
}

TEST_F(BackKeyTest, TheLastHandlerEndsTheRoundOnlyWhenNobodyTookTheKey) {
    // No round controller here: the state change of the character carousel shows it acted.
    Build();
    auto* handler = root->AddComponent<UIHandler>();
    handler->currentUIState = GameStates::CHARSELECT_CAROUSEL;
    int presses = 0;
    AndroidBack* back = BackButton(root, presses);
    Frames(1);
    GameController::currentState = GameStates::CHARSELECT_CAROUSEL;
    PressBack();
    EXPECT_EQ(presses, 1);
    EXPECT_EQ(GameController::currentState, GameStates::CHARSELECT_CAROUSEL);
    back->gameObject()->SetActive(false);
    PressBack();
    EXPECT_EQ(GameController::currentState, GameStates::SOR);
    GameController::currentState = GameStates::MAIN_MENU;
}

TEST_F(BackKeyTest, SettingsClosesCreditsThenLanguageThenItself) {
    Build();
    GameObject* settings = scene.CreateGameObject("Settings", root->transform());
    GameObject* credits = scene.CreateGameObject("Credits", settings->transform());
    GameObject* language = scene.CreateGameObject("Language", settings->transform());
    auto* controller = settings->AddComponent<SettingsBackButtonController>();
    controller->credits = credits;
    controller->language = language;
    int presses = 0;
    BackButton(root, presses);
    Frames(1);
    PressBack();
    EXPECT_FALSE(credits->activeSelf());
    EXPECT_TRUE(language->activeSelf());
    PressBack();
    EXPECT_FALSE(language->activeSelf());
    EXPECT_TRUE(settings->activeSelf());
    PressBack();
    EXPECT_FALSE(settings->activeSelf());
    EXPECT_LE(presses, 3);  // the settings controller does not look at the flag; the buttons do
}

TEST_F(BackKeyTest, TheTouchBlockerLetsGoAfterTwoSeconds) {
    Build();
    GameObject* blocker = scene.CreateGameObject("Blocker", root->transform());
    blocker->AddComponent<InputBlocker>();
    EXPECT_FALSE(blocker->activeSelf()) << "it hides itself when created";
    EXPECT_EQ(InputBlocker::instance, blocker);
    blocker->SetActive(true);
    Frames(110);  // 1.83 s
    EXPECT_TRUE(blocker->activeSelf());
    Frames(12);
    EXPECT_FALSE(blocker->activeSelf());
    blocker->SetActive(true);  // the countdown starts again
    Frames(60);
    EXPECT_TRUE(blocker->activeSelf());
}

}  // namespace
}  // namespace tw::test
