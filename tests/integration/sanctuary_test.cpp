// The sanctuary through the real binary: a fresh start there with the first animal, play into the
// habitat's environment and back, collecting over the transfer, upgrading with and without the
// coins, income while away (the clock moved forward and back), and the back key asking to quit.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <string>
#include <utility>
#include <vector>

#include "support/run_game.h"
#include "support/temp_dir.h"

namespace tw::test {
namespace {

using json = nlohmann::json;

const std::string kState = R"({"cmd":"state"})";
// Ends in a slash, so the name of a control below the menu is simply appended.
const std::string kMenu = "UI/MainMenu/Safe/Content/";
// std::to_string writes a double with six decimals, so 2.5 becomes 2.500000, which is still a
// valid JSON number.
std::string Wait(double seconds) { return R"({"cmd":"wait","seconds":)" + std::to_string(seconds) + "}"; }
std::string Frames(int n) { return R"({"cmd":"wait","frames":)" + std::to_string(n) + "}"; }
// The text goes into the JSON as it is, without escaping, so paths must not contain quotes or
// backslashes. The same holds for the keys and events passed to the helpers below.
std::string Click(const std::string& path) { return R"({"cmd":"click","object":")" + path + R"("})"; }
std::string SetInt(const std::string& key, int value) {
    return R"({"cmd":"prefs","set":")" + key + R"(","int":)" + std::to_string(value) + "}";
}
// Goes through the running game's own method, while SetInt writes a stored preference. The first
// suits a change in mid-session, the second values that should be in place before the first frame.
std::string SetCoins(int coins) {
    return R"({"cmd":"invoke","object":"Round","component":"GameController","method":"SetCoinParam","args":[)" +
           std::to_string(coins) + "]}";
}
std::string App(const std::string& event) { return R"({"cmd":"app","event":")" + event + R"("})"; }
std::string Clock(double hours) { return R"({"cmd":"clock","advance_hours":)" + std::to_string(hours) + "}"; }

class SanctuaryIntegrationTest : public ::testing::Test {
protected:
    TempDir dir;
    // All answers of the latest Run only; Found reads from here, so it must be called before
    // another Run replaces them.
    std::vector<json> answers;

    // Runs the script (a second session when called again) and keeps every "state" answer.
    std::vector<json> Run(std::vector<std::string> script, const std::string& flags = "") {
        // Taken by value because the quit is appended here; callers do not add one themselves.
        script.push_back(R"({"cmd":"quit"})");
        std::string text;
        for (const auto& l : script) text += l + "\n";
        GameRun run = RunGame(dir, "--headless --seed 5 --data-dir " + (dir.path() / "save").string() + " " + flags, text);
        EXPECT_EQ(run.status, 0) << run.err;
        answers = run.Answers();
        std::vector<json> states;
        for (const json& a : answers) {
            // Every command has to succeed, the closing quit included. A test that expects a
            // refusal cannot use Run as it stands.
            EXPECT_TRUE(a.value("ok", false)) << a.dump();
            // Only "state" answers are returned, so s[0], s[1] and so on follow the kState entries
            // of the script, whatever commands stand between them.
            if (a.contains("sanctuary")) states.push_back(a);
        }
        return states;
    }
    static const json& Habitat(const json& state, int i) { return state["sanctuary"]["habitats"][static_cast<size_t>(i)]; }
    static bool Shows(const json& state, const std::string& panel) {
        for (const auto& p : state["panels"])
            if (p == panel) return true;
        return false;
    }
    // Picks the answers to "find", recognised by their "exists" value, in script order.
    std::vector<json> Found() const {
        std::vector<json> out;
        for (const json& a : answers)
            if (a.contains("exists")) out.push_back(a);
        return out;
    }
};

TEST_F(SanctuaryIntegrationTest, AFreshStartIsTheSanctuaryWithTheFirstAnimal) {
    auto s = Run({Frames(30), kState});
    ASSERT_EQ(s.size(), 1u);
    EXPECT_EQ(s[0]["state"], "MAIN_MENU");
    EXPECT_TRUE(Shows(s[0], "MainMenu"));
    EXPECT_TRUE(Shows(s[0], "Currency"));
    EXPECT_EQ(s[0]["sanctuary"]["current"], 0);
    // Fatal, since the loop below indexes three habitats.
    ASSERT_EQ(s[0]["sanctuary"]["habitats"].size(), 3u);
    const std::vector<std::string> order = {"SAVANNAH", "JUNGLE", "ARCTIC"};
    for (int i = 0; i < 3; ++i) EXPECT_EQ(Habitat(s[0], i)["environment"], order[static_cast<size_t>(i)]);
    EXPECT_EQ(Habitat(s[0], 0)["animals"], json::array({"Donny"}));
    EXPECT_GT(Habitat(s[0], 0)["incomeRate"].get<double>(), 0.0);
    EXPECT_EQ(s[0]["environment"], "NONE") << "no run is laid";
}

TEST_F(SanctuaryIntegrationTest, PlayRunsInTheHabitatInViewAndTheWayBackReturnsThere) {
    // The five states are taken after the move to the second habitat, after play, after the kill,
    // back in the sanctuary, and in the run started from the first habitat. The six seconds after
    // the kill leave time for the death to play out and the end state to come.
    auto s = Run({Frames(30), Click(kMenu + "NextArrow"), Frames(30), kState, Click(kMenu + "PlayButtons/Play"),
                  Frames(30), kState, Wait(2.5), R"({"cmd":"tap"})", Wait(0.5),
                  R"({"cmd":"invoke","object":"Round","component":"PlayerController","method":"KillBothPlayers","args":["Test"]})",
                  Wait(6.0), kState, Click("UI/EOR/Safe/Content/Footer/Sanctuary"), Frames(30), kState,
                  Click(kMenu + "PrevArrow"), Frames(30), Click(kMenu + "PlayButtons/Play"), Frames(5), kState});
    ASSERT_EQ(s.size(), 5u);
    EXPECT_EQ(s[0]["sanctuary"]["current"], 1);
    EXPECT_EQ(s[1]["state"], "SOR");
    EXPECT_EQ(s[1]["environment"], "JUNGLE");
    EXPECT_TRUE(Shows(s[1], "Nav"));
    EXPECT_FALSE(Shows(s[1], "MainMenu"));
    EXPECT_EQ(s[2]["state"], "EOR");
    EXPECT_EQ(s[3]["state"], "MAIN_MENU");
    EXPECT_TRUE(Shows(s[3], "MainMenu"));
    EXPECT_EQ(s[3]["sanctuary"]["current"], 1) << "back in the habitat the run was played from";
    // One step back from habitat 1 leads to habitat 0, and the run now takes its environment from
    // there, not from the run before.
    EXPECT_EQ(s[4]["environment"], "SAVANNAH");
}

TEST_F(SanctuaryIntegrationTest, CollectingMovesTheCoinsIntoTheBalanceOverTheTransfer) {
    // The claim popup offers twice the coins for a video; declined, the coins come as they are.
    auto s = Run({SetInt("CurrentCoinsSAVANNAH", 90), SetInt("Coins", 10), Frames(30), kState,
                  Click(kMenu + "CollectBubble"), Frames(20), kState, Click("UI/Popups/Safe/Content/Claim/Card/Cancel"),
                  Frames(12), kState, Wait(1.0), kState, R"({"cmd":"find","object":"UI/MainMenu/Safe/Content/CollectBubble"})"});
    ASSERT_EQ(s.size(), 4u);
    EXPECT_EQ(Habitat(s[0], 0)["coins"], 90);
    EXPECT_EQ(s[1]["popup"]["id"], "Claim");
    EXPECT_EQ(Habitat(s[1], 0)["coins"], 90) << "nothing moves while the popup asks";
    // Part of the way: both sides move and nothing is lost between them.
    const int habitat = Habitat(s[2], 0)["coins"].get<int>(), balance = s[2]["coins"].get<int>();
    // Twelve frames, about 0.2 s, after the popup is declined the transfer must be under way but
    // not finished. A much faster or slower transfer would fail these two bounds.
    EXPECT_GT(habitat, 0);
    EXPECT_LT(habitat, 90);
    // The habitat's 90 and the balance's 10 make 100, and the sum must hold at every moment: with
    // 60 still in the habitat, for example, the balance has to be 40.
    EXPECT_GE(habitat + balance, 100);
    EXPECT_LE(habitat + balance, 101) << "at most a coin earned meanwhile";
    // The extra second lets the transfer finish. A balance of more than 100 would mean that coins
    // were paid twice.
    EXPECT_EQ(s[3]["coins"], 100) << "all of it, once";
    EXPECT_LE(Habitat(s[3], 0)["coins"].get<int>(), 1) << "the habitat emptied (a coin may have come in since)";
    ASSERT_EQ(Found().size(), 1u);
    EXPECT_FALSE(Found()[0]["active"].get<bool>()) << "an empty habitat shows no bubble";
}

TEST_F(SanctuaryIntegrationTest, AnUpgradeWithTheCoinsRaisesTheLevelAndShowsTheNewArt) {
    const std::string art = R"({"cmd":"find","object":"Sanctuary/Habitats/Savannah/UpgradeArt/Level1"})";
    // Two attempts in one session: the first starts with 350 coins and can pay, the second has
    // only what the first left. The art is looked up between them, while the level is 1.
    auto s = Run({Frames(30), SetCoins(350), Frames(5), Click(kMenu + "Upgrade/CanUpgrade/UpgradeButton"), Frames(20),
                  kState, Click("UI/Popups/Safe/Content/Upgrade/Card/Confirm"), Frames(30), kState, art, Wait(1.1),
                  Click(kMenu + "Upgrade/CanUpgrade/UpgradeButton"), Frames(20),
                  Click("UI/Popups/Safe/Content/Upgrade/Card/Confirm"), Frames(30), kState});
    ASSERT_EQ(s.size(), 3u);
    EXPECT_EQ(s[0]["popup"]["id"], "Upgrade");
    EXPECT_EQ(Habitat(s[1], 0)["level"], 1);
    // 350 - 300 = 50, so the first level costs 300, and the 50 left over cannot pay for the second
    // attempt.
    EXPECT_EQ(s[1]["coins"], 50) << "the cost of the first level";
    ASSERT_EQ(Found().size(), 1u);
    EXPECT_TRUE(Found()[0]["active"].get<bool>());
    // Without enough coins: the upgrade-failed popup, nothing taken.
    EXPECT_EQ(s[2]["popup"]["id"], "Default");
    EXPECT_EQ(s[2]["popup"]["title"], "Upgrade failed");
    EXPECT_EQ(Habitat(s[2], 0)["level"], 1);
    EXPECT_EQ(s[2]["coins"], 50);
}

TEST_F(SanctuaryIntegrationTest, TimeAwayPaysTheRateUpToTheCapAndAClockSetBackLosesNothing) {
    // Each clock change sits between a pause and a resume, so the game meets it as time away. The
    // shifts add up to 2, -28, 0 and 500 hours, which puts the third resume still two hours behind
    // the latest time already paid for.
    auto s = Run({Frames(30), kState, App("pause"), Clock(2.0), App("resume"), Frames(3), kState, App("pause"),
                  Clock(-30.0), App("resume"), Frames(3), kState, App("pause"), Clock(28.0), App("resume"), Frames(3),
                  kState, App("pause"), Clock(500.0), App("resume"), Frames(3), kState});
    ASSERT_EQ(s.size(), 5u);
    const double rate = Habitat(s[0], 0)["incomeRate"].get<double>();
    const int cap = Habitat(s[0], 0)["maxCoins"].get<int>();
    // The expected gain has to exceed the tolerance of one coin used below, or a game that pays
    // nothing could pass.
    ASSERT_GT(rate * 2.0, 1.0);
    // If two hours already filled the habitat, the gain would be cut at the cap and no longer
    // measure the rate.
    ASSERT_LT(rate * 2.0, cap) << "the table leaves room for two hours";
    const int before = Habitat(s[0], 0)["coins"].get<int>();
    const int after = Habitat(s[1], 0)["coins"].get<int>();
    // Coins are whole numbers while the rate is not, so the gain may differ from the product by up
    // to one.
    EXPECT_NEAR(after - before, rate * 2.0, 1.0);
    EXPECT_EQ(Habitat(s[2], 0)["coins"], after) << "the clock set back took nothing";
    EXPECT_EQ(Habitat(s[3], 0)["coins"], after) << "and coming forward again pays nothing twice";
    EXPECT_EQ(Habitat(s[4], 0)["coins"], cap) << "a clock far ahead pays no more than the cap";
    for (int i : {1, 2}) EXPECT_EQ(Habitat(s[4], i)["coins"], 0) << "an empty habitat earns nothing";
}

TEST_F(SanctuaryIntegrationTest, TheBackKeyInTheSanctuaryAsksToQuit) {
    auto s = Run({Frames(30), R"({"cmd":"back"})", Frames(30), kState});
    ASSERT_EQ(s.size(), 1u);
    EXPECT_EQ(s[0]["popup"]["id"], "YesNo");
    EXPECT_EQ(s[0]["popup"]["title"], "QUIT");
    // Asking changes nothing yet: the menu state stays as it was beneath the popup.
    EXPECT_EQ(s[0]["state"], "MAIN_MENU");
}

// Where a point of the first habitat shows on the 540 x 960 screen, through the camera the
// scene sets: orthographic size 13, turned down 38 degrees, the habitat's origin held at 0.42 of
// the height (pixels from the bottom left).
std::pair<double, double> OnScreen(double x, double y, double z) {
    // An orthographic size is half the height of the view, so 26 units fill 960 pixels, about 36.9
    // pixels a unit.
    const double pitch = 38.0 * 3.14159265358979 / 180.0, perUnit = 960.0 / 26.0;
    // Height and depth both move a point up the screen, by the cosine and sine of the pitch. The
    // point (1, 1, 0) lies about 36.9 pixels right of the origin's (270, 403.2) and 29.1 above it,
    // at about (306.9, 432.3).
    return {270.0 + x * perUnit, 0.42 * 960.0 + (y * std::cos(pitch) + z * std::sin(pitch)) * perUnit};
}

TEST_F(SanctuaryIntegrationTest, ATapOnAnAnimalZoomsOntoItAndOpensItsDetails) {
    // A player past the first-time greeting, whose panel would take the touches.
    Run({SetInt("FTUEPanel1Acknowledged", 1), Frames(40),
         R"({"cmd":"find","object":"Sanctuary/Habitats/Savannah/CharacterHolder/Donny"})"});
    ASSERT_EQ(Found().size(), 1u);
    // A copy, not a reference, because the second Run replaces `answers`.
    const json at = Found()[0]["position"];
    // The middle of its tap box, a unit above its feet.
    auto [px, py] = OnScreen(at[0].get<double>(), at[1].get<double>() + 1.0, at[2].get<double>());
    // Makes sure that the point is within the width of the screen; otherwise the press would miss
    // for a reason unrelated to zooming.
    ASSERT_GT(px, 0);
    ASSERT_LT(px, 540);
    const std::string press = R"({"cmd":"press","x":)" + std::to_string(px) + R"(,"y":)" + std::to_string(py) + "}";
    // The same fresh start again, so the animal stands where it was found.
    std::filesystem::remove_all(dir.path() / "save");
    // The seed, the preference and the 40 frames must match the first session, since the press
    // aims at the position found there. Changing the wait in one session means changing it in the
    // other.
    auto s = Run({SetInt("FTUEPanel1Acknowledged", 1), Frames(40), kState, press, Frames(2), R"({"cmd":"release"})",
                  Frames(20), kState});
    ASSERT_EQ(s.size(), 2u);
    EXPECT_EQ(s[0]["sanctuary"]["zoom"], 1.0);
    EXPECT_EQ(s[1]["sanctuary"]["zoom"], 1.5);
    EXPECT_EQ(s[1]["sanctuary"]["focus"], "Donny");
    EXPECT_TRUE(Shows(s[1], "CharacterDetails"));
    EXPECT_FALSE(Shows(s[1], "MainMenu"));
}

// A swipe moves one habitat along; a short drag is a tap, and lands on nothing here.
TEST_F(SanctuaryIntegrationTest, ASwipeMovesBetweenHabitatsAndAShortDragDoesNot) {
    // A drag is a press, a second press elsewhere without a release between them, and then the
    // release. Only x changes, and the ten frames at the end let the result take effect before the
    // state is read.
    auto drag = [](int from, int to) {
        return std::vector<std::string>{R"({"cmd":"press","x":)" + std::to_string(from) + R"(,"y":700})", Frames(2),
                                        R"({"cmd":"press","x":)" + std::to_string(to) + R"(,"y":700})", Frames(2),
                                        R"({"cmd":"release"})", Frames(10)};
    };
    std::vector<std::string> script = {SetInt("FTUEPanel1Acknowledged", 1), Frames(30)};  // past the greeting
    // Three swipes to the left, one to the right and a short drag. The third is one more than
    // there are habitats to move to, and each drag starts from where the one before it ended.
    for (auto [a, b] : {std::pair{400, 150}, std::pair{400, 150}, std::pair{400, 150}, std::pair{150, 400},
                        std::pair{300, 260}}) {
        for (auto& l : drag(a, b)) script.push_back(l);
        script.push_back(kState);
    }
    auto s = Run(script);
    ASSERT_EQ(s.size(), 5u);
    EXPECT_EQ(s[0]["sanctuary"]["current"], 1);
    EXPECT_EQ(s[1]["sanctuary"]["current"], 2);
    EXPECT_EQ(s[2]["sanctuary"]["current"], 2) << "no habitat past the last";
    EXPECT_EQ(s[3]["sanctuary"]["current"], 1);
    // The swipes above cover 250 pixels, so together these cases only place the threshold between
    // 40 and 250.
    EXPECT_EQ(s[4]["sanctuary"]["current"], 1) << "40 pixels of 540 is under the threshold";
}

}  // namespace
}  // namespace tw::test
