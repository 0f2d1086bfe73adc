// Emoji through the real binary: the first coin of a run raises a "Coin" bubble over the runner
// and stores the name; the trophy panel enables the trophies whose names are stored.
#include <gtest/gtest.h>

#include <string>

#include "support/run_game.h"
#include "support/temp_dir.h"

namespace tw::test {
namespace {

using nlohmann::json;

// Runs scripts of JSON commands through the game binary and checks the emoji part of its answers.
// Line writes one command per line, and a script is played whole before its answers are looked at,
// so the tests find an answer by its position. Adding or removing a command therefore shifts the
// indexes of the answers behind it. One test polls a run until its first coin; the other stores
// trophy names beforehand and then works the trophy panel.
std::string Line(const json& j) { return j.dump() + "\n"; }

// Gives null when no bubble has that body. Null does not equal 0, so a missing bubble fails the
// "shown" checks instead of passing as hidden.
json Bubble(const json& state, const std::string& body) {
    for (const json& b : state["emoji"]["bubbles"])
        if (b["body"] == body) return b;
    return json();
}

TEST(EmojiRun, TheFirstCoinOfARunRaisesACoinBubbleOverTheRunner) {
    TempDir dir;
    std::string script = std::string(kPlayClick) + "\n" + Line({{"cmd", "wait"}, {"seconds", 1.5}}) +
                         Line({{"cmd", "state"}}) + Line({{"cmd", "tap"}}) + Line({{"cmd", "autoplay"}, {"on", true}});
    const int polls = 80;
    // 80 polls of 0.25 s cover 20 s of the run, each adding two answers: the wait's and the
    // state's.
    for (int i = 0; i < polls; ++i) script += Line({{"cmd", "wait"}, {"seconds", 0.25}}) + Line({{"cmd", "state"}});
    GameRun r = RunGame(dir, "--headless --seed 3 --data-dir " + (dir.path() / "save").string(), script);
    ASSERT_EQ(r.status, 0) << r.err;
    auto a = r.Answers();
    // kPlayClick gives two answers, the four commands after it one each, and the polls 160: 166 in
    // all.
    ASSERT_EQ(a.size(), 2u + 4 + 2 * polls) << r.out;
    const json& before = a[3];
    EXPECT_EQ(Bubble(before, "MainRunner")["shown"], 0) << before["emoji"].dump();
    EXPECT_EQ(before["emoji"]["collected"], json::array());
    bool seen = false;
    for (int i = 0; i < polls && !seen; ++i) {
        // The pairs start at index 6 and the state is the second of its pair, so poll 0 is read
        // from a[7] and poll 1 from a[9].
        const json& s = a[6 + 2 * i + 1];
        if (s["coins"].get<int>() == 0) {
            EXPECT_EQ(Bubble(s, "MainRunner")["shown"], 0) << "no bubble before the first coin";
            continue;
        }
        const json b = Bubble(s, "MainRunner");
        EXPECT_GE(b["shown"].get<int>(), 1) << s["emoji"].dump();
        EXPECT_EQ(b["picture"], "Emoji_Coin") << s["emoji"].dump();
        EXPECT_EQ(b["active"], true);
        EXPECT_EQ(s["emoji"]["collected"], json::array({"Coin"}));
        seen = true;
    }
    EXPECT_TRUE(seen) << "no coin picked up in 20 s";
}

TEST(EmojiRun, TheTrophyPanelEnablesTheTrophiesWhoseNamesAreStored) {
    TempDir dir;
    // Stored names each end in "+". Confetti is stored twice, yet the panel must still list three
    // trophies with Confetti as the enabled one.
    std::string script = Line({{"cmd", "prefs"}, {"set", "EmojiUnlocked"}, {"string", "Confetti+Confetti+"}}) +
                         Line({{"cmd", "wait"}, {"frames", 2}}) +
                         Line({{"cmd", "invoke"}, {"object", "ChallengeUI/LavaSelect"}, {"method", "ShowLevelSelect"},
                               {"args", {1}}}) +
                         Line({{"cmd", "wait"}, {"frames", 2}}) +
                         Line({{"cmd", "click"}, {"object", "ChallengeUI/LavaSelect/Safe/Trophies"}}) +
                         Line({{"cmd", "wait"}, {"frames", 2}}) + Line({{"cmd", "state"}}) +
                         Line({{"cmd", "click"}, {"object", "EmojiUI/TrophyPanel/Safe/Card/Trophies/Coin"}}) +
                         Line({{"cmd", "click"}, {"object", "EmojiUI/TrophyPanel/Safe/Card/Trophies/Confetti"}}) +
                         Line({{"cmd", "wait"}, {"frames", 2}}) +
                         Line({{"cmd", "find"}, {"object", "EmojiUI/TrophyPanel/Safe/Card/Info/Header"}});
    GameRun r = RunGame(dir, "--headless --seed 3 --data-dir " + (dir.path() / "save").string(), script);
    ASSERT_EQ(r.status, 0) << r.err;
    auto a = r.Answers();
    // One answer per command: a[4] is the click that opens the panel, a[6] the state, a[7] and
    // a[8] the two trophy clicks, a[10] the find. A refused click is answered too, so it does not
    // shift the rest.
    ASSERT_EQ(a.size(), 11u) << r.out;
    EXPECT_EQ(a[4]["ok"], true) << a[4].dump();
    const json& trophies = a[6]["emoji"]["trophies"];
    ASSERT_EQ(trophies.size(), 3u) << a[6]["emoji"].dump();
    EXPECT_EQ(trophies[0], json({{"emoji", "Coin"}, {"enabled", false}}));
    EXPECT_EQ(trophies[1], json({{"emoji", "MoneyBag"}, {"enabled", false}}));
    EXPECT_EQ(trophies[2], json({{"emoji", "Confetti"}, {"enabled", true}}));
    EXPECT_EQ(a[7]["ok"], false) << "a trophy not collected cannot be pressed";
    EXPECT_EQ(a[8]["ok"], true);
    EXPECT_EQ(a[10]["active"], true) << "the pressed trophy shows its card";
}

}  // namespace
}  // namespace tw::test
