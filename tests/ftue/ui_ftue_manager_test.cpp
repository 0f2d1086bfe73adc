// The first-time panels: each shown once as the stored flags say, the rescue press taken once,
// and the hints the menus ask about.
#include <gtest/gtest.h>

#include "ftue/ui_ftue_manager.h"
#include "platform/scene/scene.h"
#include "platform/services/analytics_sink.h"
#include "platform/store/prefs.h"
#include "util/stored_keys.h"

namespace tw::test {
namespace {

// Each test starts from an empty preference store and a drained analytics sink, with one manager
// over seven bare panels. The flags a test needs are written by the test itself, and both global
// stores are wiped again in TearDown so that nothing reaches the next test.
class UIFTUEManagerTest : public ::testing::Test {
protected:
    void SetUp() override {
        Prefs::DeleteAll();
        AnalyticsSink::Reset();
        GameObject* root = scene.CreateGameObject("FTUE");
        // The root stays inactive while the panels are made, so the manager is switched on only at
        // the end, with all seven references filled.
        root->SetActive(false);
        manager = root->AddComponent<UIFTUEManager>();
        // Pointers to the manager's own fields let the loop fill them by index: slot 0 receives
        // the object named Panel1, slot 6 the one named Panel7.
        Ref<GameObject>* slots[] = {&manager->panel1, &manager->panel2, &manager->panel3, &manager->panel4,
                                    &manager->panel5, &manager->panel6, &manager->panel7};
        for (int i = 0; i < 7; ++i) {
            GameObject* p = scene.CreateGameObject("Panel" + std::to_string(i + 1), root->transform());
            p->SetActive(false);
            *slots[i] = p;
        }
        root->SetActive(true);
    }
    void TearDown() override {
        Prefs::DeleteAll();
        AnalyticsSink::Reset();
    }
    // Takes the events out of the sink, so each call lists only what was sent since the previous
    // one. Service and name are joined by a space, as in "design Tutorial:Step1".
    std::vector<std::string> Sent() {
        std::vector<std::string> names;
        for (const auto& e : AnalyticsSink::TakeNew()) names.push_back(e.service + " " + e.name);
        return names;
    }
    Scene scene{"ftue"};
    // Not owned here: the component lives on the root object in the scene.
    UIFTUEManager* manager = nullptr;
};

TEST_F(UIFTUEManagerTest, TheFirstVisitShowsPanelOneOnceAndPanelTwoWaitsForTheTutorialRun) {
    EXPECT_EQ(FtueHook::instance, manager);
    manager->EnteredSanctuary();
    EXPECT_EQ(manager->ShownPanel(), 1);
    EXPECT_TRUE(StoredKeys::ReadFlag(StoredKeys::FTUEPanel1Acknowledged));
    EXPECT_EQ(Sent(), (std::vector<std::string>{"design Tutorial:Step1"}));
    // Open leaves no panel showing, so the 0 below means that the second visit opened nothing, not
    // that panel 1 was closed late.
    manager->Open();
    manager->EnteredSanctuary();
    EXPECT_EQ(manager->ShownPanel(), 0) << "panel 1 is shown once";
    EXPECT_TRUE(Sent().empty());

    StoredKeys::WriteFlag(StoredKeys::ShouldShowFTUEPanel2, true);  // the tutorial run was completed
    manager->EnteredSanctuary();
    EXPECT_EQ(manager->ShownPanel(), 2);
    // Panel 2 is deliberately left open here; ShownPanel has to report the later panel.
    manager->ShowPanel3();
    EXPECT_EQ(manager->ShownPanel(), 3) << "opened over panel 2";
    manager->FinishPanel3();
    EXPECT_EQ(manager->ShownPanel(), 0);
    EXPECT_FALSE(StoredKeys::ReadFlag(StoredKeys::ShouldShowFTUEPanel2));
    // The list covers everything since the empty check above, so this one event is all that panels
    // 2 and 3 send together.
    EXPECT_EQ(Sent(), (std::vector<std::string>{"design Tutorial:Step3"}));
    manager->EnteredSanctuary();
    EXPECT_EQ(manager->ShownPanel(), 0) << "nothing is left to show";
}

TEST_F(UIFTUEManagerTest, TheFirstRescuePressOnlyOpensPanelFourAndPanelFiveComesOnce) {
    // A true result means the press was used up by the tutorial and the caller must not rescue;
    // false lets the rescue go ahead.
    EXPECT_TRUE(manager->BitBoxPressed()) << "the tutorial takes the first press";
    EXPECT_EQ(manager->ShownPanel(), 4);
    manager->Open();
    EXPECT_FALSE(manager->BitBoxPressed()) << "the second press rescues";
    EXPECT_EQ(manager->ShownPanel(), 0);
    manager->FirstCharacterUnlocked();
    EXPECT_EQ(manager->ShownPanel(), 5);
    manager->Open();
    manager->FirstCharacterUnlocked();
    EXPECT_EQ(manager->ShownPanel(), 0);
}

// The rows pin three conditions. The upgrade hand needs panel 1 acknowledged, panel 2 due and
// panel 7 not yet acknowledged; the end-of-round hand needs only the first two; the swipe hand
// needs panel 4 acknowledged and the jungle not visited.
TEST_F(UIFTUEManagerTest, TheMenusHintsFollowTheStoredSteps) {
    const struct {
        bool panel1, panel2Due, panel4, panel7, visited;
        bool upgradeHand, eorHand, swipeHand;
    } cases[] = {
        {false, false, false, false, false, false, false, false},
        {true, false, false, false, false, false, false, false},
        {true, true, false, false, false, true, true, false},
        {true, true, false, true, false, false, true, false},
        {false, true, false, false, false, false, false, false},
        {true, false, true, false, false, false, false, true},
        {true, false, true, false, true, false, false, false},
    };
    // All five flags are written for each row, false ones too, so that no row inherits a step from
    // the row before it.
    for (const auto& c : cases) {
        StoredKeys::WriteFlag(StoredKeys::FTUEPanel1Acknowledged, c.panel1);
        StoredKeys::WriteFlag(StoredKeys::ShouldShowFTUEPanel2, c.panel2Due);
        StoredKeys::WriteFlag(StoredKeys::FTUEPanel4Acknowledged, c.panel4);
        StoredKeys::WriteFlag(StoredKeys::FTUEPanel7Acknowledged, c.panel7);
        StoredKeys::WriteFlag(StoredKeys::JungleVisited, c.visited);
        // Labels a failure with the five inputs in column order: the fourth row reads "11010".
        const std::string row = std::to_string(c.panel1) + std::to_string(c.panel2Due) + std::to_string(c.panel4) +
                                std::to_string(c.panel7) + std::to_string(c.visited);
        EXPECT_EQ(manager->ShouldShowUpgradeHand(), c.upgradeHand) << row;
        EXPECT_EQ(manager->ShouldShowEORSanctuaryHand(), c.eorHand) << row;
        EXPECT_EQ(manager->ShouldShowSwipeHand(), c.swipeHand) << row;
    }
    // With the store wiped, panel 4 is the only step on record, which shows that the swipe hint
    // does not depend on panel 1.
    Prefs::DeleteAll();
    StoredKeys::WriteFlag(StoredKeys::FTUEPanel4Acknowledged, true);
    EXPECT_TRUE(manager->ShouldShowSwipeHand());
    manager->SwipedHabitat();
    EXPECT_FALSE(manager->ShouldShowSwipeHand()) << "one swipe ends the swipe hint";
    EXPECT_TRUE(StoredKeys::ReadFlag(StoredKeys::JungleVisited));
}

}  // namespace
}  // namespace tw::test
