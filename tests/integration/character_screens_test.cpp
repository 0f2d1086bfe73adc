// The character screens through the real binary: the carousel's steps, drags and equipping, the
// locked states, growing a character, and buying one without enough coins.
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

// Drives the game's character screens by feeding the binary JSON command lines and checking its
// JSON answers. Run plays a script written in advance and sorts the answers into states and prefs,
// so a test indexes those lists in the order its script asked. The growing test holds a LiveGame
// open instead, because the point it taps is taken from an earlier answer. Both routes store
// FTUEPanel1Acknowledged before anything else and keep their save under the fixture's temp
// directory.
constexpr const char* kState = R"({"cmd":"state"})";
constexpr const char* kSettle = R"({"cmd":"wait","frames":40})";
const std::string kOpen = R"({"cmd":"click","object":"UI/MainMenu/Safe/Content/PlayButtons/Animals"})";
const std::string kPlay = R"({"cmd":"click","object":"UI/MainMenu/Safe/Content/PlayButtons/Play"})";

// Callers pass the path below the UI root: "CharacterSelect/Safe/Content/Next" is sent as
// "UI/CharacterSelect/Safe/Content/Next". The path goes into the JSON unescaped, so it must hold
// no quotes or backslashes.
std::string Click(const std::string& path) { return R"({"cmd":"click","object":"UI/)" + path + R"("})"; }
// The value is written as a bare number: SetInt("Coins", 999) gives
// {"cmd":"prefs","set":"Coins","int":999}.
std::string SetInt(const std::string& key, int value) {
    return R"({"cmd":"prefs","set":")" + key + R"(","int":)" + std::to_string(value) + "}";
}
std::string Get(const std::string& key) { return R"({"cmd":"prefs","get":")" + key + R"("})"; }
// Sends no release. A drag is a row of these at changing places, closed by a separate release
// command.
std::string Press(int x, int y) {
    return R"({"cmd":"press","x":)" + std::to_string(x) + R"(,"y":)" + std::to_string(y) + "}";
}
const std::string kFrame = R"({"cmd":"wait","frames":1})";

class CharacterScreensTest : public ::testing::Test {
protected:
    // googletest builds a new fixture for each test, so no test sees another's save.
    TempDir dir;
    // Run appends to states and prefs without clearing them, so the indexes in a test hold for a
    // single Run.
    std::vector<json> answers, states, prefs;

    // Returns void because ASSERT_EQ needs it. A failed assert leaves Run but not the calling
    // test, which is why the tests assert the size of states before indexing it.
    void Run(const std::vector<std::string>& script) {
        // Past the first-time greeting, whose panel takes the touches on a fresh start.
        std::string text = SetInt("FTUEPanel1Acknowledged", 1) + "\n";
        for (const auto& l : script) text += l + "\n";
        GameRun run = RunGame(dir, "--headless --seed 4 --data-dir " + (dir.path() / "save").string(), text);
        ASSERT_EQ(run.status, 0) << run.err;
        answers = run.Answers();
        // An answer is told apart by its fields: "panels" marks a state, "key" a prefs answer.
        // Setting a pref answers with a key too, so a script's own SetInt takes a place in prefs
        // ahead of later reads. The greeting's answer is left out to keep those indexes free of
        // it.
        for (const json& a : answers) {
            EXPECT_TRUE(a.value("ok", false)) << a.dump();
            if (a.contains("panels")) states.push_back(a);
            if (a.contains("key") && a["key"] != "FTUEPanel1Acknowledged") prefs.push_back(a);
        }
    }
};

// The four states are, in order: the carousel as opened, after Next, after Previous, and after the
// drag. Previous brings it back to index 0, so the drag has to reach index 1 by itself.
TEST_F(CharacterScreensTest, TheCarouselOpensOnThePlayedAnimalAndStepsOrDragsToTheNext) {
    std::vector<std::string> script = {kSettle, kOpen, kSettle, kState,
                                       Click("CharacterSelect/Safe/Content/Next"), kSettle, kState,
                                       Click("CharacterSelect/Safe/Content/Previous"), kSettle, kState};
    // A slow drag a little over one animal to the left, held still before letting go.
    script.push_back(Press(400, 400));
    // Twenty presses from 380 down to 190, one per frame, which with the first press at 400 makes
    // a drag of 210 to the left at 10 a frame.
    for (int x = 380; x >= 190; x -= 10) {
        script.push_back(Press(x, 400));
        script.push_back(kFrame);
    }
    for (int i = 0; i < 10; ++i) script.push_back(kFrame);
    script.push_back(R"({"cmd":"release"})");
    script.push_back(kSettle);
    script.push_back(kState);
    Run(script);
    ASSERT_EQ(states.size(), 4u);
    const json& first = states[0]["carousel"];
    EXPECT_EQ(first["name"], "Donny") << "the first run's animal, owned from the start";
    EXPECT_TRUE(first["owned"].get<bool>());
    EXPECT_TRUE(first["equipped"].get<bool>());
    EXPECT_EQ(states[0]["state"], "CHARSELECT_CAROUSEL");
    EXPECT_EQ(states[1]["carousel"]["index"], 1);
    EXPECT_EQ(states[1]["carousel"]["name"], "Achiles");
    EXPECT_FALSE(states[1]["carousel"]["owned"].get<bool>());
    EXPECT_EQ(states[2]["carousel"]["index"], 0);
    EXPECT_EQ(states[3]["carousel"]["index"], 1) << "the drag came to rest on the next animal";
}

TEST_F(CharacterScreensTest, EquippingAnOwnedAnimalMakesItTheNextRunsRunner) {
    // The unlock is stored before the carousel opens, so Achiles already counts as owned when Next
    // reaches him.
    Run({kSettle, SetInt("IsUnlockedAchiles", 1), kOpen, kSettle,
         Click("CharacterSelect/Safe/Content/Next"), kSettle, kState, Click("CharacterSelect/Safe/Content/Equip"),
         kSettle, kState, Get("LastCharacter2"), Get("LastCharacter"), kPlay,
         R"({"cmd":"wait","seconds":2})", kState});
    ASSERT_EQ(states.size(), 3u);
    EXPECT_EQ(states[0]["carousel"]["name"], "Achiles");
    EXPECT_TRUE(states[0]["carousel"]["owned"].get<bool>());
    EXPECT_FALSE(states[0]["carousel"]["equipped"].get<bool>());
    EXPECT_EQ(states[1]["state"], "MAIN_MENU") << "equipping leaves for the screen it came from";
    EXPECT_FALSE(states[1].contains("carousel"));
    // prefs[0] is the answer to setting IsUnlockedAchiles; the two reads made after equipping
    // follow at 1 and 2.
    ASSERT_EQ(prefs.size(), 3u);
    EXPECT_EQ(prefs[1]["value"], 1);
    EXPECT_EQ(prefs[2]["value"], 1);
    // Read two seconds after Play, so this checks the animal that really runs and not just the
    // stored choice.
    EXPECT_EQ(states[2]["player"]["character"], "Achiles");
}

// LastCharacter2 is set before the carousel opens, which makes it open on the elves without
// stepping there. Both finds come before the Action click, since that click leaves the carousel.
TEST_F(CharacterScreensTest, ALockedChallengeOnlyAnimalOffersChallengeMode) {
    // The elves are the last of the catalogue: the arctic's challenge-only animals come last.
    Run({kSettle, SetInt("LastCharacter2", 82), kOpen, kSettle, kState,
         R"({"cmd":"find","object":"UI/CharacterSelect/Safe/Content/ActionCaption"})",
         R"({"cmd":"find","object":"UI/CharacterSelect/Safe/Content/ChallengeOnly"})",
         Click("CharacterSelect/Safe/Content/Action"), kSettle, kState});
    ASSERT_EQ(states.size(), 2u);
    EXPECT_EQ(states[0]["carousel"]["name"], "Christmas Elves");
    EXPECT_FALSE(states[0]["carousel"]["owned"].get<bool>());
    std::vector<json> finds;
    // Find answers are recognised by their "exists" field and keep script order: the caption
    // first, then the ChallengeOnly object.
    for (const json& a : answers)
        if (a.contains("exists")) finds.push_back(a);
    ASSERT_EQ(finds.size(), 2u);
    std::string caption;
    for (const json& c : finds[0]["components"])
        if (c["type"] == "Text") caption = c["fields"]["text"];
    EXPECT_EQ(caption, "CHALLENGE MODE");
    EXPECT_TRUE(finds[1]["active"].get<bool>()) << "how the elves are won";
    EXPECT_FALSE(states[1].contains("carousel")) << "the button left the carousel for challenge mode";
    EXPECT_TRUE(std::find(states[1]["panels"].begin(), states[1]["panels"].end(), "MainMenu") !=
                states[1]["panels"].end());
}

// Tapping Donny in the sanctuary opens his details; with enough food the grow button grows him:
// the food is spent, he is a year older, and the habitat shows the grown model in his place.
TEST_F(CharacterScreensTest, TappingAnAnimalShowsItsDetailsAndGrowingItSwapsItsModelInPlace) {
    // This test does not go through Run, so the greeting pref and the "ok" checks are handled here
    // by hand.
    LiveGame game({"--seed", "4", "--data-dir", (dir.path() / "save").string()});
    ASSERT_TRUE(game.Send(SetInt("FTUEPanel1Acknowledged", 1))["ok"].get<bool>());
    // Exactly what this growth costs: the same key is expected to read 0 afterwards.
    ASSERT_TRUE(game.Send(SetInt("FoodEatenDonny", 10))["ok"].get<bool>());
    game.Send(kSettle);
    const json where = game.Send(R"({"cmd":"animal","name":"Donny"})");
    ASSERT_TRUE(where.value("ok", false)) << where.dump();
    EXPECT_TRUE(where["onScreen"].get<bool>());
    EXPECT_EQ(where["habitat"], "SAVANNAH");
    // Taken before the growth, as the baseline for the model and position compared at the end.
    const json before = game.Send(R"({"cmd":"find","object":"Donny"})");
    game.Send(R"({"cmd":"tap","x":)" + std::to_string(where["x"].get<double>()) + R"(,"y":)" +
              std::to_string(where["y"].get<double>()) + "}");
    game.Send(kSettle);
    const json details = game.Send(kState);
    // The three fields are read while the details are open. Level runs one ahead of the stored
    // age: level 1 here, then age 1 and level 2 after growing.
    const json name = game.Send(R"({"cmd":"field","key":"SelectedCharName"})");
    const json level = game.Send(R"({"cmd":"field","key":"SelectedCharLevel"})");
    const json canGrow = game.Send(R"({"cmd":"field","key":"SelectedCharCanLevelUp"})");
    game.Send(Click("CharacterDetails/Safe/Content/Card/Grow/Savannah"));
    game.Send(kSettle);
    const json popup = game.Send(kState);
    game.Send(Click("Popups/Safe/Content/Level_up/Card/Confirm"));
    game.Send(kSettle);
    const json after = game.Send(kState);
    const json age = game.Send(Get("CurrentAgeDonny"));
    const json food = game.Send(Get("FoodEatenDonny"));
    const json grown = game.Send(R"({"cmd":"find","object":"Donny"})");
    const json newLevel = game.Send(R"({"cmd":"field","key":"SelectedCharLevel"})");
    // The answers are already held in local values, so the game can end first. Its exit status is
    // then checked even if an ASSERT below returns early.
    EXPECT_EQ(game.Stop(), 0);

    EXPECT_TRUE(std::find(details["panels"].begin(), details["panels"].end(), "CharacterDetails") !=
                details["panels"].end())
        << details.dump();
    EXPECT_EQ(name["value"], "Char_Donny_Name") << name.dump();
    EXPECT_EQ(level["value"], 1);
    EXPECT_EQ(canGrow["value"], true);
    EXPECT_EQ(popup["popup"]["id"], "Level_up");
    EXPECT_EQ(age["value"], 1) << "one age older";
    EXPECT_EQ(food["value"], 0) << "the food is spent";
    EXPECT_EQ(newLevel["value"], 2);
    // One Donny in the habitat, the teen's model, where the cub stood.
    int donnies = 0;
    // The comparison adds 1 for a match and 0 otherwise, over the habitats' animals. A total of 1
    // rules out both a lost Donny and a cub left beside the teen.
    for (const json& h : after["sanctuary"]["habitats"])
        for (const json& a : h["animals"]) donnies += a == "Donny";
    EXPECT_EQ(donnies, 1);
    ASSERT_TRUE(grown.value("exists", false)) << grown.dump();
    std::string model;
    for (const json& c : grown["components"])
        if (c["type"] == "ModelRenderer") model = c["fields"]["model"];
    std::string modelBefore;
    for (const json& c : before["components"])
        if (c["type"] == "ModelRenderer") modelBefore = c["fields"]["model"];
    EXPECT_EQ(modelBefore, "characters/donny_cub");
    EXPECT_EQ(model, "characters/donny_teen");
    ASSERT_EQ(grown["position"].size(), 3u);
    // The tolerance applies to each axis by itself, not to the distance between the two points.
    for (size_t i = 0; i < 3; ++i)
        EXPECT_NEAR(grown["position"][i].get<double>(), before["position"][i].get<double>(), 0.5)
            << "the grown model stands where the cub was (it may have taken a step since)";
}

TEST_F(CharacterScreensTest, BuyingWithOneCoinTooFewSaysSoAndChangesNothing) {
    // The popup is opened by invoking PopupOrQueue, not through a screen's button; BuyCharacter's
    // Confirm then tries the purchase with 999 coins.
    Run({kSettle, SetInt("Coins", 999), kState,
         R"({"cmd":"invoke","object":"UI/Popups","component":"PopupWindowUI","method":"PopupOrQueue","args":[7]})",
         kSettle, Click("Popups/Safe/Content/BuyCharacter/Card/Confirm"), kSettle, kState, Get("Coins")});
    ASSERT_EQ(states.size(), 2u);
    EXPECT_EQ(states[1]["popup"]["id"], "Default");
    EXPECT_EQ(states[1]["popup"]["title"], "Not enough coins!");
    // Compared with the state taken before the attempt, so the check does not depend on which
    // animals a fresh save owns.
    EXPECT_EQ(states[1]["owned"], states[0]["owned"]);
    EXPECT_EQ(states[1]["coins"], states[0]["coins"]);
    ASSERT_EQ(prefs.size(), 2u);
    // prefs[0] answers the SetInt; this is the read after the refused purchase, showing that the
    // stored balance is untouched as well.
    EXPECT_EQ(prefs[1]["value"], 999);
}

}  // namespace
}  // namespace tw::test
