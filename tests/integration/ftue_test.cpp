// The first-time experience through the real binary: a fresh install walks the tutorial run's
// hints and the sanctuary's panels in order, and the next start shows none of them.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/run_game.h"
#include "support/temp_dir.h"

namespace tw::test {
namespace {

// Builds scripts of JSON commands, one per line, plays them through RunGame and checks the
// answers. Follow reduces the sampled states to a Walk, the order in which hints and panels
// appeared, which the test compares with the expected sequence. The second run reuses the first
// one's flags and so its data directory, and its checks mean something only after the first run
// has finished the tutorial there.
std::string Line(const nlohmann::json& j) { return j.dump() + "\n"; }
std::string Click(const std::string& path) { return Line({{"cmd", "click"}, {"object", path}}); }
std::string Wait(int frames) { return Line({{"cmd", "wait"}, {"frames", frames}}); }
const std::string kState = Line({{"cmd", "state"}});
const std::string kMenu = "UI/MainMenu/Safe/Content/";
const std::string kPanels = "UI/FTUE/Safe/Content/";

// The hints and panels in the order they came, each change once.
struct Walk {
    std::vector<std::string> hints;
    std::vector<int> panels;
    // Runs parallel to panels: entry i holds the coins in the first sampled state that showed
    // panels[i].
    std::vector<int> coinsAtPanel;
};

// Keeps only changes between neighbouring samples: panels read as 1, 1, 0, 2 give {1, 2}. An empty
// hint or panel 0 is not recorded but still resets the comparison, so one that returns after a gap
// counts again.
Walk Follow(const GameRun& run) {
    Walk w;
    std::string hint;
    int panel = -1;
    for (const auto& a : run.Answers()) {
        // An EXPECT, since gtest's ASSERT macros need a function returning void and this one
        // returns the Walk.
        EXPECT_TRUE(a["ok"].get<bool>()) << a.dump();
        if (!a.contains("ftue")) continue;
        const auto& f = a["ftue"];
        const std::string h = f["hint"].is_null() ? "" : f["hint"].get<std::string>();
        if (h != hint && !h.empty()) w.hints.push_back(h);
        hint = h;
        const int p = f["panel"].get<int>();
        if (p != panel && p != 0) {
            w.panels.push_back(p);
            w.coinsAtPanel.push_back(a["coins"].get<int>());
        }
        panel = p;
    }
    return w;
}

TEST(FtueTest, AFreshInstallWalksTheHintsAndPanelsInOrderAndTheNextStartShowsNone) {
    TempDir dir;
    const std::string flags = "--headless --seed 1 --data-dir " + (dir.path() / "save").string();
    std::string script = Wait(30) + kState + Click(kPanels + "Panel1/Card/Button") + Wait(20) + kState +
                         Click(kMenu + "PlayButtons/Play") + Line({{"cmd", "wait"}, {"seconds", 1.5}}) +
                         Line({{"cmd", "autoplay"}, {"on", true}});
    // Samples the state every 10 frames, 900 in all; a hint that came and went between two samples
    // would be missed.
    for (int i = 0; i < 90; ++i) script += Wait(10) + kState;  // through the tutorial course
    script += Line({{"cmd", "autoplay"}, {"on", false}}) + Click("UI/HUD/Safe/Content/Pause") + Wait(20) +
              Click("UI/Pause/Safe/Content/Card/Sanctuary") + Wait(40) + kState +
              Click(kPanels + "Panel2/Card/Button") + Wait(20) + kState + Click(kPanels + "Panel3/Card/Button") +
              Wait(20) + kState +
              Line({{"cmd", "invoke"}, {"object", "Services"}, {"component", "DebugButton"}, {"method", "AddCoins"},
                    {"args", {1000}}}) +
              Wait(5) + Click(kMenu + "Rescue/RescueButton") + Wait(20) + kState +
              Click(kPanels + "Panel4/Card/Button") + Wait(20) + kState +
              Line({{"cmd", "invoke"}, {"object", "UI/FTUE"}, {"component", "UIFTUEManager"},
                    {"method", "FirstCharacterUnlocked"}}) +
              Wait(20) + kState + Click(kPanels + "Panel5/Card/Button") + Wait(20) + kState +
              Line({{"cmd", "analytics"}}) + Line({{"cmd", "quit"}});
    GameRun first = RunGame(dir, flags, script);
    ASSERT_EQ(first.status, 0) << first.err;
    const Walk w = Follow(first);
    EXPECT_EQ(w.hints, (std::vector<std::string>{"ShowSingleTap", "ShowText", "ShowRapidTap", "ShowText02"}));
    EXPECT_EQ(w.panels, (std::vector<int>{1, 2, 3, 4, 5}));
    // Guards the coinsAtPanel[2] lookup below, which the EXPECT on the panels would not stop.
    ASSERT_GE(w.coinsAtPanel.size(), 4u);
    const auto answers = first.Answers();
    std::vector<std::string> tutorial;
    int rescuePopups = 0;
    for (const auto& a : answers) {
        if (a.contains("events"))
            for (const auto& e : a["events"])
                if (e["name"].get<std::string>().rfind("Tutorial:", 0) == 0) tutorial.push_back(e["name"]);
        // Counts popup states taken after the rescue button and panel 4's button; one showing
        // BuyCharacter is enough.
        if (a.contains("popup") && a["popup"]["id"] == "BuyCharacter") ++rescuePopups;
    }
    EXPECT_EQ(tutorial, (std::vector<std::string>{"Tutorial:Step1", "Tutorial:Step2", "Tutorial:Step3"}));
    EXPECT_GE(rescuePopups, 1) << "the panel's own button makes the rescue the first press was kept for";
    // The gift: 800 coins more once panel 3 is finished than while it was open.
    int coinsAfterGift = -1;
    for (size_t i = 0; i + 1 < answers.size(); ++i)
        if (answers[i].contains("object") && answers[i]["object"] == kPanels + "Panel3/Card/Button") {
            // The script follows the click on panel 3's button with a wait and a state, so their
            // answers are i, i + 1 and i + 2. That state comes before the AddCoins call, which
            // keeps its 1000 coins out of the gift's sum.
            coinsAfterGift = answers[i + 2]["coins"].get<int>();
            break;
        }
    EXPECT_EQ(coinsAfterGift, w.coinsAtPanel[2] + 800);

    std::string again = Wait(40) + kState + Click(kMenu + "PlayButtons/Play") + Line({{"cmd", "wait"}, {"seconds", 1.5}}) +
                        Line({{"cmd", "autoplay"}, {"on", true}});
    for (int i = 0; i < 60; ++i) again += Wait(10) + kState;
    again += Line({{"cmd", "analytics"}});
    GameRun second = RunGame(dir, flags, again);
    ASSERT_EQ(second.status, 0) << second.err;
    const Walk none = Follow(second);
    // The streamed front() is evaluated only when the check fails, that is when the list has an
    // element to show.
    EXPECT_TRUE(none.hints.empty()) << none.hints.front();
    EXPECT_TRUE(none.panels.empty()) << none.panels.front();
    // With a start position of 0, rfind matches only at the beginning of the name, so any result
    // but 0 means the event is not a tutorial step.
    for (const auto& a : second.Answers())
        if (a.contains("events"))
            for (const auto& e : a["events"]) EXPECT_NE(e["name"].get<std::string>().rfind("Tutorial:", 0), 0u) << e.dump();
}

}  // namespace
}  // namespace tw::test
