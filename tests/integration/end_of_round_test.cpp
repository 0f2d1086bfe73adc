// The end-of-round screen through the real binary: a round ends with coins, the screen counts
// up, and its buttons lead on (replay, the sanctuary, buying an animal with the round's coins).
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/run_game.h"
#include "support/temp_dir.h"

namespace tw::test {
namespace {

using json = nlohmann::json;

std::string Lines(const std::vector<std::string>& lines) {
    std::string s;
    for (const auto& l : lines) s += l + "\n";
    return s;
}

const std::string kState = R"({"cmd":"state"})";
std::string Wait(double seconds) { return R"({"cmd":"wait","seconds":)" + std::to_string(seconds) + "}"; }
std::string Click(const std::string& path) { return R"({"cmd":"click","object":")" + path + R"("})"; }
std::string Prefs(const std::string& key) { return R"({"cmd":"prefs","get":")" + key + R"("})"; }
std::string Eor(const std::string& method) {
    return R"({"cmd":"invoke","object":"UI/EOR","component":"EndOfRound","method":")" + method + R"("})";
}
const std::string kScreen = "UI/EOR/Safe/Content/";
const std::string kPopup = "UI/Popups/Safe/Content/";

// The run starts, the balance becomes `coins` (counted as the round's), the animals die, and the
// screen has time to count everything up.
std::vector<std::string> EndRoundWith(int coins) {
    return {Wait(2.5), R"({"cmd":"tap"})", Wait(0.5),
            R"({"cmd":"invoke","object":"Round","component":"GameController","method":"SetCoinParam","args":[)" +
                std::to_string(coins) + "]}",
            R"({"cmd":"invoke","object":"Round","component":"PlayerController","method":"KillBothPlayers","args":["Test"]})",
            Wait(6.0)};
}

class EndOfRoundTest : public ::testing::Test {
protected:
    TempDir dir;
    std::vector<json> answers;

    // Runs the script (with `flags` added) and keeps every "state" answer, in order.
    std::vector<json> Run(std::vector<std::string> script, const std::string& flags = "") {
        script.push_back(R"({"cmd":"quit"})");
        GameRun run = RunGame(dir, "--headless --seed 3 --data-dir " + (dir.path() / "save").string() + " " + flags,
                              Lines(script));
        EXPECT_EQ(run.status, 0) << run.err;
        answers = run.Answers();
        std::vector<json> states;
        for (const json& a : answers) {
            EXPECT_TRUE(a.value("ok", false)) << a.dump();
            if (a.contains("eor")) states.push_back(a);
        }
        return states;
    }
    // The value of each "prefs" answer, in order.
    std::vector<json> Stored() const {
        std::vector<json> out;
        for (const json& a : answers)
            if (a.contains("key")) out.push_back(a["value"]);
        return out;
    }
    static bool Owns(const json& state, const std::string& name) {
        for (const auto& o : state["owned"])
            if (o == name) return true;
        return false;
    }
};

TEST_F(EndOfRoundTest, TheScreenCountsUpTheRoundThenReplayStartsTheNextOne) {
    auto script = EndRoundWith(120);
    script.insert(script.end() - 1, {Wait(0.2), kState});  // early: still counting
    script.push_back(kState);
    script.push_back(Click(kScreen + "Footer/Replay"));
    script.push_back(Wait(0.5));
    script.push_back(kState);
    script.push_back(Prefs("RoundsPlayed"));
    auto states = Run(script);
    ASSERT_EQ(states.size(), 3u);
    const json& counting = states[0]["eor"];
    EXPECT_TRUE(counting["open"]);
    EXPECT_FALSE(counting["revealed"]);
    const json& done = states[1]["eor"];
    EXPECT_TRUE(done["revealed"]);
    EXPECT_EQ(done["coins"], 120);
    EXPECT_EQ(done["total"], 120);
    EXPECT_EQ(done["price"], 1000);
    EXPECT_FALSE(done["affordable"]);
    EXPECT_GT(done["distance"].get<int>(), 0);
    EXPECT_EQ(done["distance"], states[1]["score"]);
    EXPECT_EQ(done["jackpot"], 10) << "the first round ever starts a full countdown";
    EXPECT_EQ(states[1]["state"], "EOR");

    EXPECT_EQ(states[2]["state"], "SOR");
    EXPECT_FALSE(states[2]["eor"]["open"]);
    EXPECT_EQ(states[2]["panels"], json::array({"Nav"}));
    EXPECT_EQ(states[2]["coins"], 120) << "the coins stay";
    EXPECT_EQ(Stored(), std::vector<json>{1}) << "the round is counted";
}

TEST_F(EndOfRoundTest, ReplayWaitsForTheEndOfTheCountAndTheCountdownDropsAtEachClosing) {
    auto script = EndRoundWith(0);
    script[script.size() - 1] = Wait(0.3);
    script.push_back(Click(kScreen + "Footer/Replay"));  // refused: the reveal is still running
    script.push_back(Wait(6.0));
    script.push_back(Click(kScreen + "Footer/Replay"));
    script.push_back(Wait(0.5));
    script.push_back(Prefs("JackpotTurns"));
    GameRun run = RunGame(dir, "--headless --seed 3 --data-dir " + (dir.path() / "save").string(), Lines(script));
    ASSERT_EQ(run.status, 0) << run.err;
    auto all = run.Answers();
    ASSERT_EQ(all.size(), script.size());
    EXPECT_FALSE(all[6].value("ok", true)) << "the replay button is not pressable while counting: " << all[6].dump();
    EXPECT_TRUE(all[8].value("ok", false)) << all[8].dump();
    EXPECT_EQ(all.back()["value"], 9) << "one closing counts one round towards the jackpot";
}

TEST_F(EndOfRoundTest, TheSanctuaryButtonEndsTheRoundInTheSanctuary) {
    auto script = EndRoundWith(30);
    script.push_back(Click(kScreen + "Footer/Sanctuary"));
    script.push_back(Wait(0.5));
    script.push_back(kState);
    script.push_back(Prefs("RoundsPlayed"));
    auto states = Run(script);
    ASSERT_EQ(states.size(), 1u);
    EXPECT_EQ(states[0]["state"], "MAIN_MENU");
    EXPECT_EQ(states[0]["panels"], json::array({"MainMenu", "Currency"}));
    EXPECT_EQ(states[0]["coins"], 30);
    EXPECT_FALSE(states[0]["eor"]["open"]);
    EXPECT_EQ(Stored(), std::vector<json>{1});
}

TEST_F(EndOfRoundTest, EnoughCoinsBuyAnAnimalAndTakeThePriceOneCoinShortChangesNothing) {
    auto bought = EndRoundWith(1000);
    bought.push_back(kState);
    bought.push_back(Click(kScreen + "Gatcha/Offer/Unlock"));
    bought.push_back(Wait(0.5));
    bought.push_back(kState);
    bought.push_back(Click(kPopup + "BuyCharacter/Card/Confirm"));
    bought.push_back(Wait(0.5));
    bought.push_back(kState);
    bought.push_back(Prefs("TotalUnlocks"));
    auto states = Run(bought);
    ASSERT_EQ(states.size(), 3u);
    EXPECT_TRUE(states[0]["eor"]["affordable"]);
    EXPECT_FALSE(Owns(states[0], "FennecFox"));
    EXPECT_EQ(states[1]["popup"]["id"], "BuyCharacter");
    EXPECT_EQ(states[2]["coins"], 0) << "the price is taken";
    EXPECT_TRUE(Owns(states[2], "FennecFox")) << "the first animal bought is the fennec fox";
    EXPECT_EQ(states[2]["owned"].size(), states[0]["owned"].size() + 1);
    EXPECT_FALSE(states[2]["eor"]["affordable"]);
    EXPECT_EQ(Stored(), std::vector<json>{1});

    TempDir other;
    auto shortScript = EndRoundWith(999);
    shortScript.push_back(kState);
    shortScript.push_back(Click(kScreen + "Gatcha/Offer/Unlock"));  // locked: not pressable
    shortScript.push_back(Eor("RescueChar"));                      // pressed anyway
    shortScript.push_back(Wait(0.5));
    shortScript.push_back(kState);
    GameRun run = RunGame(other, "--headless --seed 3 --data-dir " + (other.path() / "save").string(), Lines(shortScript));
    ASSERT_EQ(run.status, 0) << run.err;
    auto all = run.Answers();
    ASSERT_EQ(all.size(), shortScript.size());
    const json& before = all[6];
    const json& after = all.back();
    EXPECT_FALSE(before["eor"]["affordable"]);
    EXPECT_FALSE(all[7].value("ok", true)) << all[7].dump();
    EXPECT_EQ(after["popup"]["id"], "Default");
    EXPECT_EQ(after["popup"]["title"], "Not enough coins!");
    EXPECT_EQ(after["coins"], 999);
    EXPECT_EQ(after["owned"], before["owned"]);
    EXPECT_EQ(after["eor"]["coins"], 999) << "the round's coins are kept";
}

}  // namespace
}  // namespace tw::test
