// Rewarded videos and remote settings through the real binary: the claim popup and its amounts,
// the advert overlay with its countdown and close button, exactly one outcome whatever the order
// the network reports in and whenever the player closes, --ads never failing cleanly, and a
// remote-settings file changed while the game runs.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "support/live_game.h"
#include "support/run_game.h"
#include "support/temp_dir.h"

namespace tw::test {
namespace {

using json = nlohmann::json;
using Outcomes = std::vector<std::string>;

constexpr const char* kState = R"({"cmd":"state"})";
const std::string kConfirm = R"({"cmd":"click","object":"UI/Popups/Safe/Content/Claim/Card/Confirm"})";
const std::string kDecline = R"({"cmd":"click","object":"UI/Popups/Safe/Content/Claim/Card/Cancel"})";
const std::string kClose = R"({"cmd":"click","object":"UI/AdvertOverlay/Screen/Safe/Close"})";
const std::string kBack = R"({"cmd":"back"})";
// std::to_string writes six decimals, so Wait(0.5) sends "seconds":0.500000, which is still a
// valid JSON number.
std::string Wait(double seconds) { return R"({"cmd":"wait","seconds":)" + std::to_string(seconds) + "}"; }
std::string Claim(int coins) { return R"({"cmd":"ad","claim":)" + std::to_string(coins) + "}"; }
// The placement goes between the quotes as it is, without escaping, so it must hold no quote or
// backslash. Show("Coins") gives {"cmd":"ad","show":"Coins"}.
std::string Show(const std::string& placement) { return R"({"cmd":"ad","show":")" + placement + R"("})"; }

class AdsIntegrationTest : public ::testing::Test {
protected:
    TempDir dir;

    // Puts a wait of one second in front of the script, so answers[0] belongs to that wait and the
    // command at script index i is answered at answers[i + 1]. Each answer must say "ok"; one
    // without the field counts as a failure.
    std::vector<json> Run(const std::string& flags, const std::vector<std::string>& script) {
        std::string text = Wait(1.0) + "\n";
        for (const auto& l : script) text += l + "\n";
        GameRun run = RunGame(dir, "--headless --seed 4 --data-dir " + (dir.path() / "save").string() + " " + flags,
                              text);
        EXPECT_EQ(run.status, 0) << run.err;
        std::vector<json> answers = run.Answers();
        for (const json& a : answers) EXPECT_TRUE(a.value("ok", false)) << a.dump();
        return answers;
    }
    // Picks the state answers by their "ad" field, so tests can index them in the order the script
    // asked for them, whatever other commands lie between.
    static std::vector<json> States(const std::vector<json>& answers) {
        std::vector<json> states;
        for (const json& a : answers)
            if (a.contains("ad")) states.push_back(a);
        return states;
    }
    // Compares the full path, so a button of the same name elsewhere in the UI does not match.
    static bool Lists(const json& buttons, const std::string& path) {
        for (const json& b : buttons["buttons"])
            if (b["path"] == path) return true;
        return false;
    }
};

TEST_F(AdsIntegrationTest, TheClaimPopupShowsTheAmountAndItsDoubleAndItsButtonStartsTheAdvert) {
    // With the leading wait at index 0, the two field commands are answered at 4 and 5 and the
    // first button list at 6. The second list is the last answer.
    auto answers = Run("", {Claim(37), Wait(0.5), kState, R"({"cmd":"field","key":"ClaimCoins"})",
                            R"({"cmd":"field","key":"ClaimDoubledCoins"})", R"({"cmd":"buttons"})", kConfirm,
                            Wait(1.0), kState, R"({"cmd":"buttons"})"});
    auto states = States(answers);
    ASSERT_EQ(states.size(), 2u);
    EXPECT_EQ(states[0]["popup"]["id"], "Claim");
    EXPECT_EQ(states[0]["ad"]["shown"], false);
    EXPECT_EQ(answers[4]["value"], 37);
    // Twice the claimed 37.
    EXPECT_EQ(answers[5]["value"], 74);
    EXPECT_TRUE(Lists(answers[6], "UI/Popups/Safe/Content/Claim/Card/Confirm"));
    EXPECT_TRUE(Lists(answers[6], "UI/Popups/Safe/Content/Claim/Card/Cancel"));
    // The advert is on screen, counting down, with its close button among the buttons.
    const json& ad = states[1]["ad"];
    EXPECT_EQ(ad["shown"], true);
    EXPECT_EQ(ad["placement"], "Claim");
    // One second of the countdown has gone by and about four are left. The half second either way
    // keeps the check from depending on the exact frame the advert opened in.
    EXPECT_GT(ad["secondsLeft"].get<double>(), 3.5);
    EXPECT_LT(ad["secondsLeft"].get<double>(), 4.5);
    EXPECT_EQ(ad["outcomes"], json::array());
    // The claim popup has already gone while the advert is up, so the two are not on screen
    // together.
    EXPECT_EQ(states[1]["popup"]["id"], nullptr);
    EXPECT_TRUE(Lists(answers.back(), "UI/AdvertOverlay/Screen/Safe/Close"));
}

// The outcomes are the full list expected, not just the last entry, so an outcome reported twice
// fails a case as surely as a wrong one.
struct OutcomeCase {
    const char* name;
    const char* mode;
    std::vector<std::string> steps;  // after the claim popup has opened
    Outcomes outcomes;
};

TEST_F(AdsIntegrationTest, EveryWayThroughTheClaimEndsInExactlyOneOutcome) {
    // A wait of 6 seconds lets the video run to its end, while 1 or 2 seconds leave it unfinished
    // when the close button or back key comes. Closing early must give a decline even on the
    // network that reports its rewards late.
    const std::vector<OutcomeCase> cases = {
        {"watched, reward then close", "always", {kConfirm, Wait(6.0)}, {"accept"}},
        {"watched, close then the late reward", "late-reward", {kConfirm, Wait(6.0)}, {"accept"}},
        {"closed early", "always", {kConfirm, Wait(1.0), kClose, Wait(4.0)}, {"decline"}},
        {"closed early, late-reward network", "late-reward", {kConfirm, Wait(2.0), kClose, Wait(4.0)}, {"decline"}},
        {"the back key closes the advert", "always", {kConfirm, Wait(1.0), kBack, Wait(4.0)}, {"decline"}},
        {"declined", "always", {kDecline, Wait(1.0)}, {"decline"}},
        {"no fill", "never", {kConfirm, Wait(1.0)}, {"decline"}},
    };
    // Each case starts a new process on the same save folder. The one-entry lists hold for the
    // later cases too because outcomes are not carried over from one run to the next.
    for (const OutcomeCase& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<std::string> script = {Claim(25), Wait(0.5)};
        script.insert(script.end(), c.steps.begin(), c.steps.end());
        script.push_back(kState);
        // The outcomes are read before and after this wait. A reward that came in after a decline
        // would make the second list two entries long.
        script.push_back(Wait(8.0));  // long after any grace or late report
        script.push_back(kState);
        auto states = States(Run(std::string("--ads ") + c.mode, script));
        ASSERT_EQ(states.size(), 2u);
        EXPECT_EQ(states[0]["ad"]["outcomes"], json(c.outcomes));
        EXPECT_EQ(states[1]["ad"]["outcomes"], json(c.outcomes));
        EXPECT_EQ(states[1]["ad"]["shown"], false);
        EXPECT_EQ(states[1]["ad"]["waiting"], false);
        EXPECT_EQ(states[1]["popup"]["id"], nullptr);
    }
}

TEST_F(AdsIntegrationTest, ALateRewardCountsOnlyWhenItArrivesAndTheOverlayIsGoneMeanwhile) {
    // The first state, at 5.1 seconds, falls between the overlay closing and the late reward. One
    // second later the reward is in. Shown directly, without the claim popup, the video ends in
    // "success" where a claim ends in "accept".
    auto states = States(Run("--ads late-reward", {Show("Coins"), Wait(5.1), kState, Wait(1.0), kState}));
    ASSERT_EQ(states.size(), 2u);
    // Closed, the reward still to come: nothing has run yet.
    EXPECT_EQ(states[0]["ad"]["shown"], false);
    // This flag tells a request still open from one that has ended: the overlay is hidden in both.
    EXPECT_EQ(states[0]["ad"]["waiting"], true);
    EXPECT_EQ(states[0]["ad"]["outcomes"], json::array());
    EXPECT_EQ(states[1]["ad"]["outcomes"], json(Outcomes{"success"}));
}

TEST_F(AdsIntegrationTest, WithNoFillEveryOfferFailsAtOnceAndNothingIsShown) {
    // Three requests are made with no wait between them, and the state is read 0.1 seconds after
    // the last. An offer that waited for a timeout would still be missing from the list.
    auto states = States(Run("--ads never", {kState, Show("Coins"), Show("doublecoins"), Claim(10), kConfirm,
                                             Wait(0.1), kState, R"({"cmd":"log"})"}));
    ASSERT_EQ(states.size(), 2u);
    EXPECT_EQ(states[0]["ad"]["ready"], false);
    EXPECT_EQ(states[0]["ad"]["interstitialReady"], false);
    EXPECT_EQ(states[1]["ad"]["shown"], false);
    // In the order of the requests. A direct show that can't be filled fails, while a claim that
    // can't be filled counts as declined.
    EXPECT_EQ(states[1]["ad"]["outcomes"], json(Outcomes{"failure", "failure", "decline"}));
}

TEST_F(AdsIntegrationTest, AFlakyNetworkGivesEachRequestOneOutcomeAndRepeatsWithItsSeed) {
    std::vector<std::string> script;
    for (int i = 0; i < 12; ++i) {
        script.push_back(Show("Coins"));
        // Spaces the requests so that one is over before the next begins. Twelve of them take 96
        // seconds of game time.
        script.push_back(Wait(8.0));  // the video, a late report or an empty slot filling again
    }
    script.push_back(kState);
    auto first = States(Run("--ads flaky", script));
    // Run passes the same seed each time, so the second run has to draw the same fills and
    // failures in the same order.
    auto again = States(Run("--ads flaky", script));
    ASSERT_EQ(first.size(), 1u);
    ASSERT_EQ(again.size(), 1u);
    const Outcomes outcomes = first[0]["ad"]["outcomes"].get<Outcomes>();
    EXPECT_EQ(outcomes.size(), 12u);
    // Both kinds must turn up among the twelve. Otherwise the comparison below could pass on a
    // network that only succeeds or only fails.
    EXPECT_EQ(std::count(outcomes.begin(), outcomes.end(), "success") > 0, true) << first[0]["ad"].dump();
    EXPECT_EQ(std::count(outcomes.begin(), outcomes.end(), "failure") > 0, true) << first[0]["ad"].dump();
    EXPECT_EQ(again[0]["ad"]["outcomes"], first[0]["ad"]["outcomes"]);
}

TEST_F(AdsIntegrationTest, RemoteSettingsArriveAMomentAfterStartAndFollowTheFileWhileItRuns) {
    const auto file = dir.Write("remote.json", R"({"RateRoundShown": 3, "RewardedAdFreeCoinsMin": 20})");
    // A live process is needed here because the file has to change between commands. RunGame takes
    // its whole script up front.
    LiveGame game({"--seed", "4", "--data-dir", (dir.path() / "save").string(), "--remote-settings", file.string()});
    // Asks for a new state at each call, so every check sees the values in force at that moment.
    auto remote = [&] { return game.Send(kState)["remote"]; };
    EXPECT_EQ(remote()["RateRoundShown"], 15);  // before the first delivery: the defaults
    game.Send(Wait(1.0));
    json r = remote();
    EXPECT_EQ(r["RateRoundShown"], 3);
    EXPECT_EQ(r["RewardedAdFreeCoinsMin"], 20);
    // The file does not name this key or the next, so they stand at their defaults beside the two
    // it sets.
    EXPECT_EQ(r["RewardedAdFreeCoinsMax"], 100);
    EXPECT_EQ(r["DoubleClickerCoinsDurationMins"], 5);
    // The file changes: what it omits now goes back to its default.
    dir.Write("remote.json", R"({"DoubleClickerCoinsDurationMins": 30})");
    game.Send(Wait(1.0));
    r = remote();
    EXPECT_EQ(r["DoubleClickerCoinsDurationMins"], 30);
    EXPECT_EQ(r["RateRoundShown"], 15);
    // Was 20 under the first file. A new file replaces the old one as a whole and is not merged
    // over it.
    EXPECT_EQ(r["RewardedAdFreeCoinsMin"], 50);
    game.Send(R"({"cmd":"log"})");
    // Broken, then gone: one warning each, the values in force kept.
    dir.Write("remote.json", R"({"DoubleClickerCoinsDurationMins": )");
    // Time enough for the broken file to be looked at more than once if it is read as often as the
    // earlier one-second waits suggest. The count below allows it a single warning.
    game.Send(Wait(2.0));
    std::filesystem::remove(file);
    game.Send(Wait(2.0));
    json log = game.Send(R"({"cmd":"log"})");
    // Keeps only the lines about remote settings, so unrelated log lines do not upset the count.
    std::vector<std::string> warnings;
    for (const json& l : log["lines"])
        if (l["text"].get<std::string>().find("Remote settings") != std::string::npos) warnings.push_back(l["text"]);
    ASSERT_EQ(warnings.size(), 2u) << log.dump();
    EXPECT_NE(warnings[0].find("not valid JSON"), std::string::npos);
    EXPECT_NE(warnings[1].find("is missing"), std::string::npos);
    // The value from the last file that parsed has outlived both the broken file and the missing
    // one.
    EXPECT_EQ(remote()["DoubleClickerCoinsDurationMins"], 30);
    EXPECT_EQ(game.Send(R"({"cmd":"quit"})")["ok"], true);
    EXPECT_EQ(game.Stop(), 0);
}

TEST_F(AdsIntegrationTest, BadAdvertAndRemoteSettingsFlagsStopStartUp) {
    // A mode that does not exist, a mode left out, and a folder where a file is wanted. The flags
    // go last on the command line, so the bare --ads has nothing after it to take as its value.
    for (const std::string& flags : {std::string("--ads sometimes"), std::string("--ads"),
                                     "--remote-settings " + dir.path().string()}) {
        SCOPED_TRACE(flags);
        // The single frame bounds the run: were a bad flag accepted, the game would still end, and
        // the status would show it.
        GameRun run = RunGame(dir, "--headless --frames 1 --data-dir " + (dir.path() / "save").string() + " " + flags);
        EXPECT_EQ(run.status, 2);
    }
    // A remote-settings file that is not there yet is fine: it may come later.
    GameRun run = RunGame(dir, "--headless --frames 60 --data-dir " + (dir.path() / "save").string() +
                                   " --remote-settings " + (dir.path() / "later.json").string());
    EXPECT_EQ(run.status, 0) << run.err;
}

}  // namespace
}  // namespace tw::test
