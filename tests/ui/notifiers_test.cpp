// Scene buttons that switch panels without code, and the old two-button dialog.
#include "panels_fixture.h"
#include "platform/gui/text_label.h"
#include "ui/panel_notifier.h"
#include "ui/panel_switch_notifier.h"
#include "ui/ui_popup.h"

namespace tw::test {
namespace {

using V = std::vector<std::string>;

TEST_F(PanelsTest, NotifiersSwitchFromThePanelTheySitIn) {
    Panel* menu = MakePanel(PanelID::MainMenu);
    MakePanel(PanelID::Settings);
    MakePanel(PanelID::CharacterSelect);
    // The button is a child of the menu panel. Both notifiers look upwards from their own object,
    // which makes MainMenu the panel they switch from.
    GameObject* button = scene.CreateGameObject("Open", menu->transform());
    auto* notifier = button->AddComponent<PanelNotifier>();
    notifier->panelToSwitchTo = PanelID::Settings;
    notifier->panelsToEnable = {PanelID::CharacterSelect};
    notifier->panelsToDisable = {PanelID::Settings};
    auto* switcher = button->AddComponent<PanelSwitchNotifier>();
    switcher->PanelToSwitchTo = PanelID::CharacterSelect;
    // Build wakes the whole tree, and on waking the switcher fills in PanelToSwitchFrom, which the
    // test never set.
    Build({PanelID::MainMenu});
    EXPECT_EQ(switcher->PanelToSwitchFrom, PanelID::MainMenu) << "taken from the enclosing panel";

    notifier->Switch();
    Settle();
    EXPECT_EQ(Active(), V{"Settings"});
    notifier->TransitionAll();  // shows CharacterSelect, then hides Settings
    Settle();
    EXPECT_EQ(Active(), V{"CharacterSelect"});
    // The enclosing panel must be showing again for the switcher to have something to hide.
    // CharacterSelect is already up and stays the only active panel.
    manager->EnableScreen(PanelID::MainMenu);
    switcher->Switch();
    Settle();
    EXPECT_EQ(Active(), V{"CharacterSelect"});
}

TEST_F(PanelsTest, ANotifierOutsideAnyPanelSaysWhere) {
    Build();
    GameObject* loose = scene.CreateGameObject("Loose button");
    const uint64_t mark = LogMark();
    // The object has no parent, so the search upwards finds no panel and the message names the
    // object it started from.
    loose->AddComponent<PanelNotifier>()->Switch();
    EXPECT_EQ(ErrorsSince(mark), V{"Can't find Panel component anywhere above 'Loose button' in the hierarchy"});
    // TearDown destroys only the panel root, and this object lies outside it.
    scene.DestroyImmediate(loose);
}

TEST(UIPopupTest, TwoButtonsRunTheirCallbackAndClose) {
    Scene scene("dialog");
    GameObject* root = scene.CreateGameObject("Dialog root");
    // The dialog stays inactive until its buttons, panel and description are assigned, so it wakes
    // with all of them set.
    root->SetActive(false);
    auto* popup = root->AddComponent<UIPopup>();
    GameObject* panel = scene.CreateGameObject("Panel", root->transform());
    panel->SetActive(false);
    auto makeButton = [&](const char* name) {
        GameObject* b = scene.CreateGameObject(name, panel->transform());
        // The caption is a child of the button. Later lookups pass true to find it on inactive
        // objects too.
        scene.CreateGameObject("Caption", b->transform())->AddComponent<Text>();
        return b->AddComponent<Button>();
    };
    popup->OkayButton = makeButton("Okay");
    popup->LeftButton = makeButton("Left");
    popup->RightButton = makeButton("Right");
    popup->panel = panel;
    popup->Description = scene.CreateGameObject("Description", panel->transform())->AddComponent<Text>();
    root->SetActive(true);
    scene.Frame(1.0f / 60.0f);
    ASSERT_EQ(UIPopup::instance, popup);

    int left = 0, right = 0;
    UIPopup::DisplayTextOptions("Quit?", [&] { ++left; }, [&] { ++right; }, "Stay", "Leave");
    EXPECT_TRUE(UIPopup::IsOpen());
    EXPECT_EQ(popup->Description->text, "Quit?");
    EXPECT_EQ(popup->LeftButton->GetComponentInChildren<Text>(true)->text, "Stay");
    EXPECT_FALSE(popup->OkayButton->gameObject()->activeSelf());
    // A click runs just the callback of its own side and then closes the dialog, so left stays at
    // 0.
    popup->RightButton->onClick.Invoke();
    EXPECT_EQ(right, 1);
    EXPECT_EQ(left, 0);
    EXPECT_FALSE(UIPopup::IsOpen());

    // This form takes no callbacks. The buttons must drop those of the previous dialog, or the
    // click on the left one would raise the counter to 1.
    UIPopup::DisplayTextOptions("Again?", "ignored", "ignored");
    EXPECT_EQ(popup->RightButton->GetComponentInChildren<Text>(true)->text, "No");
    popup->LeftButton->onClick.Invoke();
    EXPECT_EQ(left, 0) << "the old listener was removed";
    EXPECT_FALSE(UIPopup::IsOpen());

    // The single-button form swaps the visible buttons, and an empty callback is accepted.
    UIPopup::DisplayTextSingleButton("There are no more characters to unlock.", "Okay", {});
    EXPECT_TRUE(popup->OkayButton->gameObject()->activeSelf());
    EXPECT_FALSE(popup->LeftButton->gameObject()->activeSelf());
    UIPopup::Close();
    EXPECT_FALSE(UIPopup::IsOpen());
    // Destroying the dialog clears the static instance, so no later caller finds a dead one.
    scene.DestroyImmediate(root);
    EXPECT_EQ(UIPopup::instance, nullptr);
}

}  // namespace
}  // namespace tw::test
