// The panel table, its transitions and the back history.
#include "panels_fixture.h"

namespace tw::test {
namespace {

using V = std::vector<std::string>;

TEST_F(PanelsTest, StartsWithMainMenuAtTheBottomAndShowsTheInitialPanels) {
    MakePanel(PanelID::MainMenu);
    Panel* currency = MakePanel(PanelID::Currency);
    // This panel can be shown without becoming a step that going back would return to.
    currency->addToNavigationHistory = false;
    MakePanel(PanelID::HUD);
    Build({PanelID::Currency, PanelID::MainMenu});
    // Active() lists panels in the order of their ids, not in the order they were shown, so
    // MainMenu comes first although Currency was enabled before it.
    EXPECT_EQ(Active(), (V{"MainMenu", "Currency"}));
    EXPECT_EQ(History(), V{"MainMenu"});  // MainMenu shown again is not stacked on itself
    EXPECT_EQ(PanelsHook::instance, manager);
}

TEST_F(PanelsTest, InitHidesTheGroupAndAnOffClipDeactivatesThePanel) {
    Panel* hud = MakePanel(PanelID::HUD);
    Build();
    // After start-up the panel is invisible and takes no input. The startupComplete flag changes
    // only with the first EnableScreen.
    EXPECT_EQ(hud->canvasGroup()->alpha, 0.0f);
    EXPECT_FALSE(hud->canvasGroup()->interactable);
    EXPECT_FALSE(hud->startupComplete);
    manager->EnableScreen(PanelID::HUD);
    EXPECT_TRUE(hud->transitioning);
    EXPECT_TRUE(hud->startupComplete);
    // The "On" clip ends after 0.2 s by calling TransitionComplete, which clears the flag. Settle
    // runs a third of a second, long enough for that.
    Settle();
    EXPECT_FALSE(hud->transitioning);  // the "On" clip reported
    // Disabling only starts the "Off" clip. The panel becomes inactive when the clip's closing
    // event calls DisablePanel, so it counts as enabled until then.
    manager->DisableScreen(PanelID::HUD);
    EXPECT_TRUE(manager->IsScreenEnabled(PanelID::HUD)) << "animating out still counts as enabled";
    Settle();
    EXPECT_FALSE(manager->IsScreenEnabled(PanelID::HUD));
    EXPECT_FALSE(hud->transitioning);
}

TEST_F(PanelsTest, NavigateBackHidesTheCurrentScreenAndShowsThePreviousOne) {
    MakePanel(PanelID::MainMenu);
    MakePanel(PanelID::CharacterSelect);
    Build({PanelID::MainMenu});
    manager->SwitchToScreen(PanelID::MainMenu, PanelID::CharacterSelect);
    Settle();
    EXPECT_EQ(History(), (V{"MainMenu", "CharacterSelect"}));
    // The last screen is the entry below the top of the history, not the top itself, which is
    // CharacterSelect here.
    EXPECT_EQ(manager->PeekLastScreen(), PanelID::MainMenu);
    manager->NavigateBack();
    Settle();
    EXPECT_EQ(History(), V{"MainMenu"});
    EXPECT_EQ(Active(), V{"MainMenu"});
    manager->NavigateBack();  // nothing behind the bottom: stays
    Settle();
    EXPECT_EQ(Active(), V{"MainMenu"});
}

TEST_F(PanelsTest, ReturnToScreenUnwindsTheHistoryOrFallsBack) {
    struct Case {
        const char* what;
        std::vector<PanelID> shown;  // shown in this order after start-up
        PanelID target;
        PanelID fallback;
        V history;
        V active;
    };
    // In the first case the history is MainMenu, Settings, CharacterSelect; returning to Settings
    // takes off and hides just the top entry. In the third neither the target nor the fallback is
    // in the history, so even MainMenu is removed and hidden, and Pause becomes the only entry.
    const std::vector<Case> cases = {
        {"target in the history", {PanelID::Settings, PanelID::CharacterSelect}, PanelID::Settings,
         PanelID::MainMenu, {"MainMenu", "Settings"}, {"MainMenu", "Settings"}},
        {"not in the history: the fallback", {PanelID::CharacterSelect}, PanelID::Settings, PanelID::MainMenu,
         {"MainMenu"}, {"MainMenu"}},
        {"fallback missing too: emptied, then the fallback", {PanelID::CharacterSelect}, PanelID::Settings,
         PanelID::Pause, {"Pause"}, {"Pause"}},
        {"already on top", {PanelID::CharacterSelect}, PanelID::CharacterSelect, PanelID::MainMenu,
         {"MainMenu", "CharacterSelect"}, {"MainMenu", "CharacterSelect"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        root = nullptr;
        for (PanelID id : {PanelID::MainMenu, PanelID::Settings, PanelID::CharacterSelect, PanelID::Pause})
            MakePanel(id);
        Build({PanelID::MainMenu});
        manager->FallbackReturnToPanel = c.fallback;
        for (PanelID id : c.shown) manager->EnableScreen(id);
        Settle();
        manager->ReturnToScreen(c.target);
        Settle();
        EXPECT_EQ(History(), c.history);
        EXPECT_EQ(Active(), c.active);
        // Each case needs its own manager. The old one must be gone first, because a second
        // manager is refused while one is registered.
        scene.DestroyImmediate(root);
        root = nullptr;
    }
}

TEST_F(PanelsTest, ShowAndHideListsFollowThePanel) {
    Panel* hud = MakePanel(PanelID::HUD);
    MakePanel(PanelID::Nav);
    MakePanel(PanelID::FTUE)->addToNavigationHistory = false;
    MakePanel(PanelID::Currency)->addToNavigationHistory = false;
    // The three lists act at different times: showing HUD also shows FTUE and hides Nav, while
    // Currency goes away only when HUD is disabled. FTUE is not in that last list, so it outlives
    // HUD.
    hud->otherPanelsToShow = {PanelID::FTUE};
    hud->otherPanelsToNotShow = {PanelID::Nav};
    hud->otherPanelsToDisableWithThis = {PanelID::Currency};
    Build({PanelID::Nav});
    manager->EnableScreen(PanelID::Currency);
    manager->EnableScreen(PanelID::HUD);
    Settle();
    EXPECT_EQ(Active(), (V{"HUD", "Currency", "FTUE"}));
    // Hiding a panel that is already inactive plays nothing but still sends its list away.
    manager->TurnOffScreenImmediately(PanelID::HUD);
    manager->DisableScreen(PanelID::HUD);
    Settle();
    EXPECT_EQ(Active(), V{"FTUE"});
}

TEST_F(PanelsTest, DisableScreenInstantTakesTheShowingBranch) {
    Panel* pause = MakePanel(PanelID::Pause);
    int enabled = 0;
    Build();
    // The listener is added after Build, so it counts only what the call below does.
    pause->onPanelEnabled.AddListener([&] { ++enabled; });
    manager->DisableScreenInstant(PanelID::Pause);
    EXPECT_TRUE(manager->IsScreenEnabled(PanelID::Pause));
    EXPECT_EQ(enabled, 1);
    // MainMenu is the bottom of the history even though this test made no panel for it.
    EXPECT_EQ(History(), (V{"MainMenu", "Pause"}));
    EXPECT_EQ(pause->anim()->GetCurrentAnimatorStateInfo(0).name, "OffIdle");
}

TEST_F(PanelsTest, DisableCallbackRunsAtTheEndOfEveryDeactivatingFrame) {
    MakePanel(PanelID::Popups)->addToNavigationHistory = false;
    Build();
    int calls = 0;
    manager->SetPanelDisableCallback(PanelID::Popups, [&] { ++calls; });
    // Two rounds show that the callback stays registered and runs for each deactivation, not just
    // the first.
    for (int round = 1; round <= 2; ++round) {
        manager->EnableScreen(PanelID::Popups);
        Settle();
        manager->TurnOffScreenImmediately(PanelID::Popups);
        EXPECT_EQ(calls, round - 1) << "not before the end of the frame";
        Frames(1);
        EXPECT_EQ(calls, round);
    }
}

TEST_F(PanelsTest, CallOnNextFrameRunsOnceAfterTheFrame) {
    Build();
    int calls = 0;
    manager->CallOnNextFrame([&] { ++calls; });
    EXPECT_EQ(calls, 0);
    // Three frames would raise the count to 3 if the callback were kept after it ran.
    Frames(3);
    EXPECT_EQ(calls, 1);
}

TEST_F(PanelsTest, MissingPanelsAndDuplicatesAreReported) {
    MakePanel(PanelID::HUD, "HUD one");
    Panel* second = MakePanel(PanelID::HUD, "HUD two");
    const uint64_t mark = LogMark();
    Build();
    // When two panels share an id, the one found later takes the place in the table, and start-up
    // reports both by object name.
    EXPECT_EQ(manager->panel(PanelID::HUD), second);
    manager->DisableScreen(PanelID::EOR);
    manager->Transition(PanelID::EOR, "On");
    manager->EnableScreen(PanelID::EOR);  // quietly nothing
    // The lines come in call order: duplicates from Build, then DisableScreen, then Transition.
    // EnableScreen adds none, so the exact comparison also proves that it is silent.
    EXPECT_EQ(ErrorsSince(mark),
              (V{"Unable to initialize panels. Multiple panels share same ID: HUD one, HUD two",
                 "Panel 'EOR' not found in the hierarchy", "Unable to transition Panel EOR"}));
}

TEST_F(PanelsTest, ASecondManagerFailsAndLeavesTheFirst) {
    MakePanel(PanelID::MainMenu);
    Build();
    const uint64_t mark = LogMark();
    GameObject* other = scene.CreateGameObject("Other UI");
    // The object is active, so the component wakes as soon as it is added and finds the instance
    // taken.
    other->AddComponent<PanelManager>();
    EXPECT_EQ(PanelManager::Instance, manager);
    EXPECT_EQ(ErrorsSince(mark), V{"Singleton Instance trying to be set multiple times"});
    scene.DestroyImmediate(other);
    // Destroying the refused manager must not clear the instance, which still belongs to the
    // first.
    EXPECT_EQ(PanelManager::Instance, manager);
}

TEST_F(PanelsTest, TheRoundSwitchesPanelsByName) {
    MakePanel(PanelID::Nav);
    MakePanel(PanelID::HUD);
    Build({PanelID::Nav});
    // The hook takes panel names as strings, so its caller needs no PanelID values. The manager
    // itself is the instance behind it.
    PanelsHook::instance->SwitchToScreen("Nav", "HUD");
    Settle();
    EXPECT_EQ(Active(), V{"HUD"});
    EXPECT_TRUE(PanelsHook::instance->IsPanelShown("HUD"));
    EXPECT_FALSE(PanelsHook::instance->IsPanelShown("Nav"));
    PanelsHook::instance->SetPanelEnabled("HUD", false);
    Settle();
    EXPECT_EQ(Active(), V{});
}

}  // namespace
}  // namespace tw::test
