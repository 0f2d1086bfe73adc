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

// Plays rounds to their end through the game binary and checks the end-of-round screen from its
// JSON answers. EndRoundWith builds the commands for one round, a test appends its clicks and
// queries, and Lines joins them into the script that RunGame plays. The fixture's Run collects the
// states when every command should succeed. Tests that expect a refusal, change the advert order
// or need exact positions call RunGame themselves and use the fact that answer i belongs to
// command i. Balances build on the save, so rounds played in one script add up.
std::string Lines(const std::vector<std::string>& lines) {
    std::string s;
    for (const auto& l : lines) s += l + "\n";
    return s;
}

const std::string kState = R"({"cmd":"state"})";
// std::to_string writes six decimals, so 2.5 is sent as 2.500000, still a valid JSON number.
std::string Wait(double seconds) { return R"({"cmd":"wait","seconds":)" + std::to_string(seconds) + "}"; }
std::string Click(const std::string& path) { return R"({"cmd":"click","object":")" + path + R"("})"; }
std::string Prefs(const std::string& key) { return R"({"cmd":"prefs","get":")" + key + R"("})"; }
// Calls the EndOfRound method directly, past its button. That lets a test reach an action whose
// button is locked or not on the screen.
std::string Eor(const std::string& method) {
    return R"({"cmd":"invoke","object":"UI/EOR","component":"EndOfRound","method":")" + method + R"("})";
}
// Full path from the UI root with a closing slash. It serves for clicks and is also compared with
// the "path" values of a buttons answer, so it has to match those exactly.
const std::string kScreen = "UI/EOR/Safe/Content/";
const std::string kPopup = "UI/Popups/Safe/Content/";

// Takes the new total and not an amount to add: the jackpot test passes 40, 80, 120 and so on for
// rounds that bring 40 each.
std::string SetCoins(int coins) {
    return R"({"cmd":"invoke","object":"Round","component":"GameController","method":"SetCoinParam","args":[)" +
           std::to_string(coins) + "]}";
}

// The run starts and goes on for a moment, the balance becomes `balance` (the rise counted as the
// round's coins), the animals die, the claim popup is answered (its "Cancel" takes the coins as
// they are, "Confirm" watches the video) and the screen has time to count everything up. Without
// a balance the animals die at the first step, before any coin is picked up.
// The first round of a session starts from the sanctuary's play button.
std::vector<std::string> EndRoundWith(int balance, const std::string& claim = "Cancel", bool fromSanctuary = true) {
    std::vector<std::string> s;
    // Later rounds of a session are reached through Replay, where there is no sanctuary button to
    // press, so they leave these two commands out.
    if (fromSanctuary) s = {R"({"cmd":"wait","frames":2})", Click("UI/MainMenu/Safe/Content/PlayButtons/Play")};
    s.push_back(Wait(2.5));
    s.push_back(R"({"cmd":"tap"})");
    // With no balance this wait is skipped as well, so the run has no time to pick up a coin by
    // itself.
    if (balance > 0) {
        s.push_back(Wait(0.5));
        s.push_back(SetCoins(balance));
    }
    s.push_back(R"({"cmd":"invoke","object":"Round","component":"PlayerController","method":"KillBothPlayers","args":["Test"]})");
    // A round without coins gets no answer to a claim; a click on the Claim popup there would have
    // nothing to press.
    if (balance > 0 && !claim.empty()) {
        s.push_back(Wait(0.5));
        s.push_back(Click("UI/Popups/Safe/Content/Claim/Card/" + claim));
        if (claim == "Confirm") s.push_back(Wait(5.5));  // the whole video
    }
    // This stays the last command, because callers build on it: some replace script.back() with a
    // shorter wait to look at the screen while it still counts, and the early-close test edits the
    // commands just before it.
    s.push_back(Wait(6.0));
    return s;
}

class EndOfRoundTest : public ::testing::Test {
protected:
    TempDir dir;
    // Replaced by each Run and kept for checks on answers that are not states, such as finds,
    // buttons and the log.
    std::vector<json> answers;

    // Runs the script (with `flags` added) and keeps every "state" answer, in order.
    std::vector<json> Run(std::vector<std::string> script, const std::string& flags = "") {
        // The quit adds an answer of its own at the end, so after Run the script's last command is
        // at answers.size() - 2.
        script.push_back(R"({"cmd":"quit"})");
        GameRun run = RunGame(dir, "--headless --seed 3 --data-dir " + (dir.path() / "save").string() + " " + flags,
                              Lines(script));
        // EXPECT and not ASSERT, since a function that returns a value cannot use ASSERT. The
        // tests check the number of states themselves before indexing.
        EXPECT_EQ(run.status, 0) << run.err;
        answers = run.Answers();
        std::vector<json> states;
        for (const json& a : answers) {
            // Every command must succeed here. A script with a click that should be refused cannot
            // use Run.
            EXPECT_TRUE(a.value("ok", false)) << a.dump();
            if (a.contains("eor")) states.push_back(a);
        }
        return states;
    }
    // The value of each "prefs" answer, in order.
    std::vector<json> Stored() const {
        // Holds for reads and writes alike, as both answer with a key; the scripts using it only
        // read.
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
    // Replaces the closing 6 s wait, so the first state falls while the numbers are still running
    // up. The full wait follows after it.
    script.back() = Wait(0.6);
    script.push_back(kState);  // early: still counting
    script.push_back(Wait(6.0));
    script.push_back(kState);
    script.push_back(Click(kScreen + "Footer/Replay"));
    script.push_back(Wait(0.5));
    script.push_back(kState);
    script.push_back(Prefs("RoundsPlayed"));
    // Three states come back: counting, fully revealed, and the next round after Replay.
    auto states = Run(script);
    ASSERT_EQ(states.size(), 3u);
    const json& counting = states[0]["eor"];
    EXPECT_TRUE(counting["open"]);
    EXPECT_FALSE(counting["revealed"]);
    const json& done = states[1]["eor"];
    EXPECT_TRUE(done["revealed"]);
    EXPECT_EQ(done["coins"], 120);
    EXPECT_EQ(done["total"], 120);
    // With 120 coins against a price of 1000 the offer must show as not affordable.
    EXPECT_EQ(done["price"], 1000);
    EXPECT_FALSE(done["affordable"]);
    EXPECT_GT(done["distance"].get<int>(), 0);
    // The distance shown is held against the game's own score, so the test needs no fixed number
    // for how far the run got.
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
    // No coins means no claim popup, so the screen starts its reveal without an answer from the
    // player.
    auto script = EndRoundWith(0);
    script.back() = Wait(0.3);
    // Taken before the push, so it is the index of the click that follows, and of its answer too,
    // since every command here gives one. The size check after the run guards this.
    const size_t early = script.size();
    script.push_back(Click(kScreen + "Footer/Replay"));  // refused: the reveal is still running
    script.push_back(Wait(6.0));
    const size_t late = script.size();
    script.push_back(Click(kScreen + "Footer/Replay"));
    script.push_back(Wait(0.5));
    script.push_back(Prefs("JackpotTurns"));
    // Goes to RunGame directly, because Run would report the refused early click as a failure.
    GameRun run = RunGame(dir, "--headless --seed 3 --data-dir " + (dir.path() / "save").string(), Lines(script));
    ASSERT_EQ(run.status, 0) << run.err;
    auto all = run.Answers();
    ASSERT_EQ(all.size(), script.size());
    EXPECT_FALSE(all[early].value("ok", true)) << "not pressable while counting: " << all[early].dump();
    EXPECT_TRUE(all[late].value("ok", false)) << all[late].dump();
    // The countdown starts at 10 and this single closing takes it to 9. The refused click must not
    // have counted.
    EXPECT_EQ(all.back()["value"], 9) << "one closing counts one round towards the jackpot";
}

// Leaving by this button has to close the round as fully as Replay does: the coins are kept, the
// screen shuts and RoundsPlayed goes to 1.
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

TEST_F(EndOfRoundTest, EnoughCoinsBuyAnAnimalAndTakeThePrice) {
    // Exactly the price, the lowest balance that can buy; the purchase must leave 0.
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
    EXPECT_FALSE(Owns(states[0], "Suki"));
    EXPECT_EQ(states[1]["popup"]["id"], "BuyCharacter");
    EXPECT_EQ(states[2]["coins"], 0) << "the price is taken";
    EXPECT_TRUE(Owns(states[2], "Suki")) << "the first animal bought is Suki";
    // Comparing the sizes as well shows that one purchase adds one animal and not more.
    EXPECT_EQ(states[2]["owned"].size(), states[0]["owned"].size() + 1);
    EXPECT_FALSE(states[2]["eor"]["affordable"]);
    EXPECT_EQ(Stored(), std::vector<json>{1});
}

TEST_F(EndOfRoundTest, TheNextPurchaseGivesAnAnimalTheSanctuaryDrawsAndEmptiesTheBar) {
    // Enough for two purchases at 1000 each, so the states after them show 1000 and then 0 coins.
    auto script = EndRoundWith(2000);
    for (int i = 0; i < 2; ++i) {
        script.push_back(Click(kScreen + "Gatcha/Offer/Unlock"));
        script.push_back(Wait(0.5));
        script.push_back(Click(kPopup + "BuyCharacter/Card/Confirm"));
        script.push_back(Wait(1.5));
        script.push_back(kState);
    }
    script.push_back(R"({"cmd":"find","object":"UI/EOR/Safe/Content/Gatcha/Value"})");
    script.push_back(R"({"cmd":"buttons"})");
    auto states = Run(script);
    ASSERT_EQ(states.size(), 2u);
    for (const json& a : answers) EXPECT_TRUE(a.value("ok", false)) << a.dump();
    EXPECT_EQ(states[0]["coins"], 1000);
    EXPECT_TRUE(Owns(states[0], "Suki"));
    EXPECT_EQ(states[1]["coins"], 0);
    ASSERT_EQ(states[1]["owned"].size(), states[0]["owned"].size() + 1) << "the second purchase gave one more";
    // The newest animal is taken from the end of the owned list. It has to differ from Suki, whom
    // the first purchase gave.
    const std::string drawn = states[1]["owned"].back();
    EXPECT_NE(drawn, "Suki");
    EXPECT_FALSE(states[1]["eor"]["affordable"]);
    // Starts at a value the check would reject, so a missing Slider cannot pass for an empty bar.
    double bar = -1;
    // Run's quit is the last answer, the buttons are one before it and the find is two before it.
    for (const json& c : answers[answers.size() - 3]["components"])
        if (c["type"] == "Slider") bar = c["fields"]["value"].get<double>();
    EXPECT_EQ(bar, 0.0) << "the coin bar shows what is left: nothing";
    for (const json& b : answers[answers.size() - 2]["buttons"])
        EXPECT_NE(b["path"], kScreen + "Offers/Double") << "no round's coins left to double";
}

TEST_F(EndOfRoundTest, OneCoinShortShowsNotEnoughCoinsAndChangesNothing) {
    // One below the price of 1000, the highest balance that must still be refused.
    auto script = EndRoundWith(999);
    script.push_back(kState);
    const size_t locked = script.size();
    script.push_back(Click(kScreen + "Gatcha/Offer/Unlock"));  // locked: not pressable
    script.push_back(Eor("RescueChar"));                      // pressed anyway
    script.push_back(Wait(0.5));
    script.push_back(kState);
    script.push_back(Prefs("TotalUnlocks"));
    // RunGame directly, since the click on the locked button is expected to fail.
    GameRun run = RunGame(dir, "--headless --seed 3 --data-dir " + (dir.path() / "save").string(), Lines(script));
    ASSERT_EQ(run.status, 0) << run.err;
    auto all = run.Answers();
    ASSERT_EQ(all.size(), script.size());
    // The state was asked just before the locked click, hence one index lower. No quit is added on
    // this route, so the closing state is second from the end and the pref is last.
    const json& before = all[locked - 1];
    const json& after = all[all.size() - 2];
    EXPECT_FALSE(before["eor"]["affordable"]);
    EXPECT_FALSE(all[locked].value("ok", true)) << all[locked].dump();
    EXPECT_EQ(after["popup"]["id"], "Default");
    EXPECT_EQ(after["popup"]["title"], "Not enough coins!");
    EXPECT_EQ(after["coins"], 999);
    EXPECT_EQ(after["owned"], before["owned"]);
    EXPECT_EQ(after["eor"]["coins"], 999) << "the round's coins are kept";
    // RescueChar was invoked past the locked button, so this shows that the refusal does not rest
    // on the button alone.
    EXPECT_EQ(all.back()["value"], 0) << "no purchase was counted";
}

TEST_F(EndOfRoundTest, TheBackKeyDeclinesTheClaimThenReplaysOnlyOnceTheCountIsDone) {
    // Written out instead of using EndRoundWith, because it needs a state while the claim is still
    // open and answers it with the back key rather than a click.
    std::vector<std::string> script{R"({"cmd":"wait","frames":2})", Click("UI/MainMenu/Safe/Content/PlayButtons/Play"),
                                    Wait(2.5), R"({"cmd":"tap"})", Wait(0.5), SetCoins(60),
                                    R"({"cmd":"invoke","object":"Round","component":"PlayerController","method":"KillBothPlayers","args":["Test"]})",
                                    Wait(0.5), kState, R"({"cmd":"back"})", Wait(0.5), kState, R"({"cmd":"back"})",
                                    Wait(0.3), kState, Wait(6.0), R"({"cmd":"back"})", Wait(0.5), kState};
    // The states are: the claim open, after the first back, after a second back during the count,
    // and after a third once the count is over.
    auto states = Run(script);
    ASSERT_EQ(states.size(), 4u);
    EXPECT_EQ(states[0]["popup"]["id"], "Claim");
    // nullptr stands for JSON null here: the id is null while no popup is open.
    EXPECT_EQ(states[1]["popup"]["id"], nullptr) << "the back key declined the claim";
    EXPECT_EQ(states[1]["coins"], 60);
    EXPECT_TRUE(states[1]["eor"]["open"]);
    EXPECT_TRUE(states[2]["eor"]["open"]) << "no replay while counting";
    EXPECT_EQ(states[2]["popup"]["id"], nullptr) << "nor a question whether to quit";
    EXPECT_EQ(states[3]["state"], "SOR") << "once counted, the back key replays";
    EXPECT_EQ(states[3]["coins"], 60);
}

// ---- the advert offers, in both orders of the network's events -------------------------------

const char* kOrders[] = {"always", "late-reward"};

// Runs the whole round once for each order in kOrders, since the reward must be paid once
// whichever of the network's events comes first.
TEST_F(EndOfRoundTest, WatchingTheClaimDoublesTheRoundsCoinsExactlyOnce) {
    for (const char* order : kOrders) {
        // A new save for each order; otherwise the second pass would begin with the first one's
        // coins and its 300 would not come out.
        TempDir run;
        auto script = EndRoundWith(150, "Confirm");
        script.push_back(kState);
        script.push_back(Click(kScreen + "Footer/Replay"));
        script.push_back(Wait(1.0));
        script.push_back(R"({"cmd":"analytics"})");
        script.push_back(kState);
        script.push_back(Prefs("Coins"));
        GameRun game = RunGame(run, std::string("--headless --seed 3 --ads ") + order + " --data-dir " +
                                        (run.path() / "save").string(), Lines(script));
        ASSERT_EQ(game.status, 0) << game.err;
        auto all = game.Answers();
        ASSERT_EQ(all.size(), script.size()) << order;
        for (const json& a : all) EXPECT_TRUE(a.value("ok", false)) << order << " " << a.dump();
        // Counted from the end: the state before Replay is at 6, the analytics at 3, the state of
        // the next round at 2 and the stored coins last.
        const json& revealed = all[all.size() - 6];
        int doubled = 0, failed = 0;
        for (const json& e : all[all.size() - 3]["events"]) {
            // Counted, not merely looked for, so that a second report of the same reward fails the
            // test as well.
            doubled += e["service"] == "design" && e["name"] == "AdSource:EORDoubleCoins";
            if (e["service"] == "progression" && e["params"]["status"] == "Fail") {
                ++failed;
                EXPECT_EQ(e["params"]["level"], "SAVANNAH") << order;
                EXPECT_EQ(e["params"]["score"], revealed["eor"]["distance"]) << order;
            }
        }
        EXPECT_EQ(doubled, 1) << order;
        EXPECT_EQ(failed, 1) << order << ": the round reported as a failed level";
        // 150 claimed and doubled is 300. A lost reward would show 150, a second payment 450 or
        // more.
        EXPECT_EQ(revealed["coins"], 300) << order;
        EXPECT_EQ(revealed["eor"]["coins"], 300) << order << ": the doubling counts as the round's";
        EXPECT_TRUE(revealed["eor"]["doubled"]) << order;
        EXPECT_TRUE(revealed["eor"]["revealed"]) << order;
        // Looked at again after Replay and a further second, so a reward paid late by the network
        // would show up here and in the stored balance.
        EXPECT_EQ(all[all.size() - 2]["coins"], 300) << order << ": nothing more after the screen";
        EXPECT_EQ(all.back()["value"], 300) << order;
    }
}

TEST_F(EndOfRoundTest, DecliningOrClosingTheVideoEarlyPaysTheCoinsOnce) {
    for (const char* order : kOrders) {
        // Each order is tried with both ways of not earning the reward, which makes four runs with
        // a save each.
        for (bool closeEarly : {false, true}) {
            TempDir run;
            std::vector<std::string> script = EndRoundWith(150, closeEarly ? "Confirm" : "Cancel");
            if (closeEarly) {
                // Watch a second of the video, then close it.
                script.erase(script.end() - 2);
                // Goes in before the final wait, so the order becomes Confirm, Wait(1.0), Close,
                // Wait(3.0), Wait(6.0), and the count still has its full time.
                script.insert(script.end() - 1, {Wait(1.0), Click("UI/AdvertOverlay/Screen/Safe/Close"), Wait(3.0)});
            }
            script.push_back(kState);
            GameRun game = RunGame(run, std::string("--headless --seed 3 --ads ") + order + " --data-dir " +
                                            (run.path() / "save").string(), Lines(script));
            ASSERT_EQ(game.status, 0) << game.err;
            auto all = game.Answers();
            ASSERT_EQ(all.size(), script.size());
            for (const json& a : all) EXPECT_TRUE(a.value("ok", false)) << order << " " << a.dump();
            const json& state = all.back();
            EXPECT_EQ(state["coins"], 150) << order << (closeEarly ? " closed early" : " declined");
            EXPECT_FALSE(state["eor"]["doubled"]) << order;
            // A video closed early must not leave the screen waiting for a reward that does not
            // come.
            EXPECT_TRUE(state["eor"]["revealed"]) << order << ": the count runs after the answer";
        }
    }
}

TEST_F(EndOfRoundTest, TheJackpotComesEveryTenRoundsAndItsSpinMultipliesTheCoinsOnce) {
    const std::string jackpot = kScreen + "Offers/Jackpot";
    for (const char* order : kOrders) {
        TempDir run;
        std::vector<std::string> script;
        std::vector<size_t> buttonsAt;
        for (int round = 1; round <= 10; ++round) {
            // The balance rises by 40 a round: 40, 80, up to 400 in round 10. Each round's own
            // coins are therefore 40, which is what the spin multiplies. Round 1 alone starts from
            // the sanctuary.
            auto one = EndRoundWith(40 * round, "Cancel", round == 1);
            script.insert(script.end(), one.begin(), one.end());
            // Remembers where each round's buttons answer will be, as the rounds differ in length:
            // the first has the two sanctuary commands in front.
            buttonsAt.push_back(script.size());
            script.push_back(R"({"cmd":"buttons"})");
            // The tenth round is not replayed, because the jackpot is used on its screen.
            if (round < 10) {
                script.push_back(Click(kScreen + "Footer/Replay"));
                script.push_back(Wait(0.5));
            }
        }
        script.push_back(Click(jackpot));
        script.push_back(Wait(0.5));
        const size_t wheel = script.size();
        script.push_back(kState);
        script.push_back(Click(kScreen + "Jackpot/Card/Watch"));
        script.push_back(Wait(8.0));  // the video, then the wheel's spin
        // Index of the state right after the spin; the find on the wheel's window follows at spun
        // + 1.
        const size_t spun = script.size();
        script.push_back(kState);
        script.push_back(R"({"cmd":"find","object":"UI/EOR/Safe/Content/Jackpot/Card/Wheel/Window/Reel/Window 1"})");
        script.push_back(Click(kScreen + "Jackpot/Card/Collect"));
        script.push_back(Wait(6.0));
        script.push_back(kState);
        script.push_back(Click(kScreen + "Footer/Replay"));
        script.push_back(Wait(0.5));
        script.push_back(Prefs("JackpotTurns"));
        GameRun game = RunGame(run, std::string("--headless --seed 5 --ads ") + order + " --data-dir " +
                                        (run.path() / "save").string(), Lines(script));
        ASSERT_EQ(game.status, 0) << game.err;
        auto all = game.Answers();
        ASSERT_EQ(all.size(), script.size()) << order;
        for (const json& a : all) EXPECT_TRUE(a.value("ok", false)) << order << " " << a.dump();
        for (int round = 1; round <= 10; ++round) {
            bool offered = false;
            for (const json& b : all[buttonsAt[static_cast<size_t>(round - 1)]]["buttons"])
                offered = offered || b["path"] == jackpot;
            // Checked in both directions: the offer must be absent in rounds 1 to 9 and present in
            // round 10.
            EXPECT_EQ(offered, round == 10) << order << ": round " << round;
        }
        EXPECT_TRUE(all[wheel]["eor"]["wheel"]) << order;
        EXPECT_EQ(all[wheel]["coins"], 400) << order;
        const int after = all[spun]["coins"].get<int>();
        // The nine earlier rounds hold 360 of the coins, the rest is this round's 40 times the
        // multiplier. If 480 is left after the spin, (480 - 360) / 40 gives 3. The division drops
        // a remainder, so the next line checks that there is none.
        const int m = (after - 360) / 40;
        EXPECT_EQ((after - 360) % 40, 0) << order << ": the round's 40 coins, counted m times: " << after;
        EXPECT_TRUE(m == 2 || m == 3 || m == 5 || m == 10) << order << ": multiplier " << m;
        // One more than a full countdown, because closing this screen takes one off; the last pref
        // read then gives 10.
        EXPECT_EQ(all[spun]["eor"]["jackpot"], 11) << order;
        const json& window = all[spun + 1];
        std::string shown;
        for (const json& c : window["components"])
            if (c["type"] == "Text") shown = c["fields"]["text"];
        // The multiplier worked out from the coins must be the one the wheel shows, so the player
        // is paid what was promised.
        EXPECT_EQ(shown, "X " + std::to_string(m)) << order;
        // Fourth from the end is the state after Collect and its 6 s wait. Collecting must not add
        // the prize a second time.
        EXPECT_EQ(all[all.size() - 4]["coins"], after) << order << ": the spin pays once";
        EXPECT_TRUE(all[all.size() - 4]["eor"]["revealed"]) << order;
        EXPECT_EQ(all.back()["value"], 10) << order << ": a full countdown after the spin";
    }
}

// Confirm is pressed on the claim though no video can be had, so the claim itself is the first
// offer to fail. The other four are then called directly, since their buttons may not be shown.
TEST_F(EndOfRoundTest, WithoutVideosEveryOfferFailsCleanly) {
    auto script = EndRoundWith(80, "Confirm");
    script.push_back(kState);
    script.push_back(R"({"cmd":"buttons"})");
    for (const char* offer : {"Yes", "DoubleCoinsConfirm", "RescueRestartAccept", "JackpotbuttonPress"})
        script.push_back(Eor(offer));
    script.push_back(Wait(0.5));
    script.push_back(kState);
    script.push_back(R"({"cmd":"log"})");
    // Run expects "ok" from the four invokes too: an offer without a video is a command that works
    // and changes nothing.
    auto states = Run(script, "--ads never");
    ASSERT_EQ(states.size(), 2u);
    EXPECT_EQ(states[0]["coins"], 80) << "the claim fell back to the single coins";
    EXPECT_FALSE(states[0]["eor"]["doubled"]);
    EXPECT_TRUE(states[0]["eor"]["revealed"]);
    EXPECT_FALSE(states[0]["eor"]["bonus"]["offered"]) << "no fill: the free-coins animal stays away";
    for (const json& a : answers)
        if (a.contains("buttons"))
            for (const json& b : a["buttons"]) {
                EXPECT_NE(b["path"], kScreen + "Offers/Jackpot");
                EXPECT_NE(b["path"], kScreen + "Offers/Double");
            }
    // Still the single 80 coins after the four calls, so none of them paid without a video.
    EXPECT_EQ(states[1]["coins"], 80);
    EXPECT_EQ(states[1]["state"], "EOR") << "the restart offer did nothing";
    EXPECT_EQ(states[1]["popup"]["id"], "Default") << "the player is told why";
    // The missing videos may be logged, but not at the error level.
    for (const json& a : answers)
        if (a.contains("lines"))
            for (const json& l : a["lines"]) EXPECT_NE(l["level"], "error") << l.dump();
}

TEST_F(EndOfRoundTest, TheFreeCoinsOfferSurvivesARestartWithTheSameAmount) {
    // Both sessions use these flags and so the same save directory, which is how the amount
    // carries over from the first to the second.
    const std::string flags = "--headless --seed 3 --data-dir " + (dir.path() / "save").string();
    GameRun first = RunGame(dir, flags, Lines({kPlayClick, Wait(2.5), kState, Prefs("RandomCoinVal"), R"({"cmd":"quit"})"}));
    ASSERT_EQ(first.status, 0) << first.err;
    auto a = first.Answers();
    a.erase(a.begin(), a.begin() + 2);  // the play button's answers
    // What is left is the wait, the state, the RandomCoinVal read and the quit, at 0 to 3.
    ASSERT_EQ(a.size(), 4u);
    ASSERT_TRUE(a[1]["eor"]["bonus"]["offered"]) << a[1].dump();
    const int offered = a[1]["eor"]["bonus"]["coins"].get<int>();
    EXPECT_GE(offered, 50);
    EXPECT_LT(offered, 100);
    // The amount on offer is already stored while the offer stands, which is what lets it outlive
    // the session.
    EXPECT_EQ(a[2]["value"], offered);

    // The next session: too soon at first, then an hour later the same amount is offered; a tap
    // on the animal asks, and the video pays it.
    const std::string reset = R"({"cmd":"invoke","object":"World/BonusMeerkat","component":"JackpotBonus","method":"Reset"})";
    // The second session asks for four states: at once, after the clock is moved and the animal
    // reset, after the tap, and after the video.
    GameRun second = RunGame(dir, flags, Lines({kPlayClick, Wait(2.5), kState, R"({"cmd":"clock","advance_hours":1})", reset,
                                                Wait(0.5), kState, R"({"cmd":"tap","x":95,"y":310})", Wait(0.3), kState,
                                                Click(kPopup + "WatchAd/Card/Confirm"), Wait(6.0), kState,
                                                R"({"cmd":"quit"})"}));
    ASSERT_EQ(second.status, 0) << second.err;
    auto b = second.Answers();
    b.erase(b.begin(), b.begin() + 2);  // the play button's answers
    // One answer for each command left: the states are at 1, 5, 8 and 11, with the quit at 12.
    ASSERT_EQ(b.size(), 13u);
    for (const json& x : b) EXPECT_TRUE(x.value("ok", false)) << x.dump();
    EXPECT_FALSE(b[1]["eor"]["bonus"]["offered"]) << "at most one offer every two minutes";
    EXPECT_TRUE(b[5]["eor"]["bonus"]["offered"]);
    EXPECT_EQ(b[5]["eor"]["bonus"]["coins"], offered);
    EXPECT_EQ(b[8]["popup"]["id"], "WatchAd");
    // The question must name the same amount that the video will pay.
    EXPECT_NE(b[8]["popup"]["message"].get<std::string>().find(std::to_string(offered)), std::string::npos)
        << b[8]["popup"].dump();
    EXPECT_EQ(b[8]["state"], "SOR") << "the tap asked instead of starting the run";
    // The save held no coins before this, so the balance equals the offer exactly; a double
    // payment would show twice as much.
    EXPECT_EQ(b[11]["coins"], offered) << "paid once";
    EXPECT_EQ(b[11]["popup"]["title"], "Reowww!");
    EXPECT_FALSE(b[11]["eor"]["bonus"]["offered"]) << "paid out: the animal leaves";
    EXPECT_NE(b[11]["eor"]["bonus"]["coins"], 0) << "a new amount waits for the next offer";
}

}  // namespace
}  // namespace tw::test
