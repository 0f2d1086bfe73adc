// The interface through the real binary: the pause panel's buttons, the popup queue, the back
// key's panel rules, and losing focus in a run and in the sanctuary.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "support/run_game.h"
#include "support/temp_dir.h"

namespace tw::test {
namespace {

using json = nlohmann::json;
using V = std::vector<std::string>;

constexpr const char* kState = R"({"cmd":"state"})";
constexpr const char* kSettle = R"({"cmd":"wait","frames":30})";

std::string Lines(const std::vector<std::string>& lines) {
    std::string s;
    for (const auto& l : lines) s += l + "\n";
    return s;
}

std::string Click(const std::string& path) { return R"({"cmd":"click","object":"UI/)" + path + R"("})"; }
std::string Queue(int popupId) {
    return R"({"cmd":"invoke","object":"UI/Popups","component":"PopupWindowUI","method":"PopupOrQueue","args":[)" +
           std::to_string(popupId) + "]}";
}
std::string Manager(const std::string& method, const std::string& args) {
    return R"({"cmd":"invoke","object":"UI","component":"PanelManager","method":")" + method + R"(","args":)" + args +
           "}";
}
// From the pre-round bar to the sanctuary, as its home button does.
const std::string kHome = Click("Nav/Safe/Content/Home");
// The sanctuary's play button; the animal falls onto the course, then the first tap starts the run.
const std::string kStartRun = std::string(kPlayClick) + "\n" R"({"cmd":"wait","seconds":2.5})" "\n" R"({"cmd":"tap"})" "\n" R"({"cmd":"wait","frames":10})";

class PanelsIntegrationTest : public ::testing::Test {
protected:
    TempDir dir;
    std::vector<json> answers;

    // Runs the script and keeps every "state" answer, in order.
    std::vector<json> Run(const std::vector<std::string>& script) {
        GameRun run = RunGame(dir, "--headless --seed 3 --data-dir " + (dir.path() / "save").string(), Lines(script));
        EXPECT_EQ(run.status, 0) << run.err;
        answers = run.Answers();
        std::vector<json> states;
        for (const json& a : answers) {
            EXPECT_TRUE(a.value("ok", false)) << a.dump();
            if (a.contains("panels")) states.push_back(a);
        }
        return states;
    }
    static V Panels(const json& state) { return state["panels"].get<V>(); }
    static V History(const json& state) { return state["history"].get<V>(); }
    static bool Shows(const json& state, const std::string& panel) {
        for (const auto& p : state["panels"])
            if (p == panel) return true;
        return false;
    }
};

TEST_F(PanelsIntegrationTest, TheGameStartsInTheSanctuaryPlayBringsThePreRoundBarAndHomeComesBack) {
    auto states = Run({kSettle, kState, kPlayClick, kSettle, kState, kHome, kSettle, kState});
    ASSERT_EQ(states.size(), 3u);
    EXPECT_EQ(states[0]["state"], "MAIN_MENU");
    // A fresh install is greeted by the first-time layer over the sanctuary.
    EXPECT_EQ(Panels(states[0]), (V{"MainMenu", "Currency", "FTUE"}));
    EXPECT_EQ(states[1]["state"], "SOR");
    EXPECT_EQ(Panels(states[1]), V{"Nav"});
    EXPECT_EQ(states[2]["state"], "MAIN_MENU");
    EXPECT_EQ(Panels(states[2]), (V{"MainMenu", "Currency"}));
    EXPECT_EQ(History(states[2]), V{"MainMenu"});
}

TEST_F(PanelsIntegrationTest, LosingFocusPausesARunButNotTheSanctuary) {
    const std::string lost = R"({"cmd":"app","event":"focus_lost"})";
    const std::string gained = R"({"cmd":"app","event":"focus_gained"})";
    auto states = Run({kStartRun, kState, lost, kSettle, kState, Click("Pause/Safe/Content/Card/Sanctuary"), kSettle,
                       kState, gained, lost, kSettle, kState});
    ASSERT_EQ(states.size(), 4u);
    EXPECT_EQ(states[0]["state"], "PLAYING");
    EXPECT_TRUE(Shows(states[0], "HUD"));
    EXPECT_TRUE(Shows(states[1], "Pause"));
    // Back to the sanctuary from the pause panel; losing focus there changes nothing.
    EXPECT_EQ(states[2]["state"], "MAIN_MENU");
    EXPECT_TRUE(Shows(states[2], "MainMenu"));
    EXPECT_EQ(Panels(states[3]), Panels(states[2]));
}

TEST_F(PanelsIntegrationTest, PauseResumesAndRestarts) {
    const std::string pause = Click("HUD/Safe/Content/Pause");
    // The pause button takes one press in half a second.
    const std::string spell = R"({"cmd":"wait","frames":40})";
    auto states = Run({kStartRun, kState, pause, kSettle, kState, Click("Pause/Safe/Content/Card/Resume"), spell,
                       kState, pause, kSettle, Click("Pause/Safe/Content/Card/Restart"), kSettle, kState});
    ASSERT_EQ(states.size(), 4u);
    EXPECT_EQ(states[0]["state"], "PLAYING");
    EXPECT_TRUE(Shows(states[1], "Pause"));
    EXPECT_FALSE(Shows(states[2], "Pause"));
    EXPECT_EQ(states[2]["state"], "PLAYING");
    EXPECT_GT(states[2]["score"].get<int>(), 0);
    // Restart: a fresh round waiting for its first tap, under the pre-round bar.
    EXPECT_EQ(states[3]["state"], "SOR");
    EXPECT_EQ(states[3]["score"], 0);
    EXPECT_EQ(Panels(states[3]), V{"Nav"});
}

TEST_F(PanelsIntegrationTest, TwoPopupsQueuedInOneFrameShowOneAfterTheOtherInTheOpenLayer) {
    std::vector<std::string> script = {kSettle, Queue(0), Queue(1), kState, kSettle, kState,
                                       Click("Popups/Safe/Content/Default/Card/Confirm"), kState};
    // The layer must stay open in every frame between the two popups.
    for (int i = 0; i < 20; ++i) {
        script.push_back(R"({"cmd":"wait","frames":1})");
        script.push_back(kState);
    }
    script.push_back(Click("Popups/Safe/Content/YesNo/Card/Cancel"));
    script.push_back(kSettle);
    script.push_back(kState);
    auto states = Run(script);
    ASSERT_EQ(states.size(), 24u);
    EXPECT_EQ(states[0]["popup"]["id"], "Default");
    EXPECT_EQ(states[0]["popup"]["waiting"], 1);
    EXPECT_EQ(states[1]["popup"]["title"], "Not enough coins!");
    EXPECT_EQ(states[1]["popup"]["confirm"], "OK");
    for (size_t i = 2; i < 23; ++i) {
        SCOPED_TRACE(i);
        EXPECT_TRUE(Shows(states[i], "Popups"));
        EXPECT_EQ(states[i]["popup"]["id"], "YesNo");
        EXPECT_EQ(states[i]["popup"]["waiting"], 0);
    }
    EXPECT_EQ(states[22]["popup"]["title"], "QUIT");
    EXPECT_EQ(states[22]["popup"]["message"], "Are you sure you want to quit?");
    EXPECT_EQ(states[22]["popup"]["confirm"], "Yes");
    EXPECT_EQ(states[22]["popup"]["cancel"], "No");
    EXPECT_FALSE(Shows(states[23], "Popups"));
    EXPECT_TRUE(states[23]["popup"]["id"].is_null());
}

TEST_F(PanelsIntegrationTest, BackLeavesCharacterSelectForTheScreenBeforeIt) {
    auto states = Run({kSettle, kPlayClick, kSettle, kHome, kSettle, Click("MainMenu/Safe/Content/PlayButtons/Animals"), kSettle, kState,
                       R"({"cmd":"back"})", kSettle, kState});
    ASSERT_EQ(states.size(), 2u);
    EXPECT_EQ(History(states[0]), (V{"MainMenu", "CharacterSelect"}));
    EXPECT_EQ(Panels(states[0]), (V{"CharacterSelect", "Currency"}));  // the coin bar stays over the screens
    EXPECT_EQ(History(states[1]), V{"MainMenu"});
    EXPECT_EQ(Panels(states[1]), (V{"MainMenu", "Currency"}));
    // The back button took the key: the last handler did not ask to quit as well.
    EXPECT_TRUE(states[1]["popup"]["id"].is_null());
}

TEST_F(PanelsIntegrationTest, BackOnTheTopScreenAsksToQuitAndBackAgainDeclinesOnce) {
    auto states = Run({kSettle, kPlayClick, kSettle, kHome, kSettle, R"({"cmd":"back"})", kSettle, kState, R"({"cmd":"back"})", kSettle,
                       kState});
    ASSERT_EQ(states.size(), 2u);
    EXPECT_EQ(states[0]["popup"]["id"], "YesNo");
    EXPECT_EQ(states[0]["popup"]["cancel"], "No");
    // The prompt's cancel took the second press; nobody queued another prompt behind it.
    EXPECT_FALSE(Shows(states[1], "Popups"));
    EXPECT_EQ(states[1]["popup"]["waiting"], 0);
    EXPECT_EQ(states[1]["state"], "MAIN_MENU");
}

TEST_F(PanelsIntegrationTest, BackClosesTheCreditsPageBeforeAnythingElse) {
    auto states = Run({kSettle, kPlayClick, kSettle, kHome, kSettle, Click("MainMenu/Safe/Content/Settings"), kSettle,
                       Click("Settings/Safe/Content/Board/CreditsButton"), kSettle,
                       R"({"cmd":"find","object":"UI/Settings/Safe/Content/Credits"})", R"({"cmd":"back"})", kSettle,
                       R"({"cmd":"find","object":"UI/Settings/Safe/Content/Credits"})", kState});
    ASSERT_EQ(states.size(), 1u);
    std::vector<json> finds;
    for (const json& a : answers)
        if (a.contains("active")) finds.push_back(a);
    ASSERT_EQ(finds.size(), 2u);
    EXPECT_TRUE(finds[0]["active"].get<bool>());
    EXPECT_FALSE(finds[1]["active"].get<bool>());
    EXPECT_TRUE(Shows(states[0], "Settings"));
    EXPECT_TRUE(states[0]["popup"]["id"].is_null());
}

TEST_F(PanelsIntegrationTest, EveryButtonClicksAsItIsPressed) {
    Run({kSettle, kPlayClick, kSettle, kHome, kSettle, R"({"cmd":"audio"})", Click("MainMenu/Safe/Content/Settings"), kSettle,
         R"({"cmd":"audio"})", kState});
    std::vector<json> played;
    for (const json& a : answers)
        if (a.contains("played")) played.push_back(a["played"]);
    ASSERT_EQ(played.size(), 2u);
    auto count = [](const json& list) { return std::count(list.begin(), list.end(), json("UI_Select")); };
    EXPECT_EQ(count(played[1]), 1) << played[1].dump();
    EXPECT_EQ(count(played[0]), 2) << "the Play and Home buttons clicked too: " << played[0].dump();
}

}  // namespace
}  // namespace tw::test
