// Challenge mode through the real binary: the level selects and their buttons, winning a level
// (its character once, the stored progress, the next level), replaying and quitting a level,
// the platform counter, and every level of both series finished by the player bot.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/run_game.h"
#include "support/temp_dir.h"

namespace tw::test {
namespace {

using nlohmann::json;

constexpr const char* kLavaSelect = "ChallengeUI/LavaSelect";
constexpr const char* kCounter = "UI/HUD/Safe/Content/ChallengeScore/Count";

// dump() without an indent escapes newlines inside strings, so a command is exactly one line.
// Script relies on that when it counts.
std::string Line(const json& j) { return j.dump() + "\n"; }
std::string Wait(double seconds) { return Line({{"cmd", "wait"}, {"seconds", seconds}}); }
std::string State() { return Line({{"cmd", "state"}}); }
std::string Click(const std::string& object) { return Line({{"cmd", "click"}, {"object", object}}); }
std::string Find(const std::string& object) { return Line({{"cmd", "find"}, {"object", object}}); }
std::string Autoplay(bool on) { return Line({{"cmd", "autoplay"}, {"on", on}}); }
std::string Prefs(const std::string& key) { return Line({{"cmd", "prefs"}, {"get", key}}); }
// Levels below 10 are padded to two digits: Level02, but Level12.
std::string LevelButton(int level) {
    return std::string(kLavaSelect) + "/Safe/Grid/Level" + (level < 10 ? "0" : "") + std::to_string(level);
}
// Two commands, so it moves the answer index on by two. The two frames let the screen open before
// the next command.
std::string OpenLava() {
    return Line({{"cmd", "invoke"}, {"object", kLavaSelect}, {"method", "ShowLevelSelect"}, {"args", {1}}}) +
           Line({{"cmd", "wait"}, {"frames", 2}});
}

// Takes the first Text component. With none it gives "?", which no counter text equals, so the
// comparison fails with something readable.
std::string LabelText(const json& found) {
    for (const auto& c : found.value("components", json::array()))
        if (c["type"] == "Text") return c["fields"]["text"].get<std::string>();
    return "?";
}

// The answers of a script, by the marks it set: each Mark() is the index of the next answer.
struct Script {
    std::string text;
    int count = 0;
    // Returns the index of the answer to the first command in the given lines. For a pair such as
    // State() + Find(kCounter), the state is at that index and the found object at the next.
    int Add(const std::string& lines) {
        text += lines;
        int first = count;
        // One newline is one command and one answer, so the count runs in step with the answers.
        for (char c : lines) count += c == '\n';
        return first;
    }
};

class ChallengeRun : public ::testing::Test {
protected:
    TempDir dir;
    // Does not check each answer for "ok", because a script here may contain a command that has to
    // be refused.
    std::vector<json> Run(const Script& s) {
        GameRun r = RunGame(dir, "--headless --seed 4 --data-dir " + (dir.path() / "save").string(), s.text);
        EXPECT_EQ(r.status, 0) << r.err;
        auto a = r.Answers();
        EXPECT_EQ(static_cast<int>(a.size()), s.count) << r.out;
        return a;
    }
};

TEST_F(ChallengeRun, AFirstWinAwardsOnceUnlocksTheNextLevelAndAReplayAwardsNothing) {
    Script s;
    // In from the sanctuary's main menu.
    s.Add(Wait(1.0) + Click("UI/MainMenu/Safe/Content/Challenge") + Line({{"cmd", "wait"}, {"frames", 2}}));
    // Three commands come before this one, so the mark is 3.
    const int fresh = s.Add(State());
    const int lockedClick = s.Add(Click(LevelButton(2)));
    s.Add(Click(LevelButton(1)) + Wait(0.6));
    // No wait separates the state from the counter, so both describe the same moment of the level.
    const int atStart = s.Add(State() + Find(kCounter));
    s.Add(Autoplay(true) + Wait(2.0));
    const int midRun = s.Add(State() + Find(kCounter));
    s.Add(Wait(8.0));
    // Ten seconds of autoplay have passed in all. The stored progress is read along with the
    // state, to show the win was saved and not only displayed.
    const int won = s.Add(State() + Prefs("FloorIsLavaChallenge"));
    s.Add(Autoplay(false) + Click("ChallengeUI/LavaWin/Card/Awesome") + Line({{"cmd", "wait"}, {"frames", 2}}));
    // Read two frames after the win card closes, before the unlock animation has played. The mark
    // after the next wait sees it played.
    const int back = s.Add(State());
    s.Add(Wait(1.5));
    const int unlocked = s.Add(State());
    // Out of the screen and in again: the unlock is not shown twice.
    s.Add(Line({{"cmd", "invoke"}, {"object", kLavaSelect}, {"method", "Close"}}) + OpenLava() + Wait(1.5));
    const int again = s.Add(State());
    // A replay of level 1 goes straight back to the level select with nothing won.
    s.Add(Click(LevelButton(1)) + Autoplay(true) + Wait(9.0) + Autoplay(false));
    const int replayed = s.Add(State() + Prefs("FloorIsLavaChallenge"));
    // Quitting a level leads back to its level select.
    s.Add(Click(LevelButton(2)) + Wait(1.0) + Click("UI/HUD/Safe/Content/ChallengeQuit") +
          Line({{"cmd", "wait"}, {"frames", 2}}));
    const int quit = s.Add(State());
    auto a = Run(s);
    // Run only expects the right number of answers and carries on. This stops the test before an
    // index runs past the end.
    ASSERT_EQ(static_cast<int>(a.size()), s.count);

    const json& f = a[fresh]["challenge"];
    EXPECT_EQ(f["levelSelect"], "FloorIsLava") << f.dump();
    EXPECT_EQ(a[fresh]["state"], "MAIN_MENU") << "the level select opens over the sanctuary";
    // The buttons are in level order from zero: index 0 is level 1, index 1 is level 2.
    ASSERT_EQ(f["buttons"].size(), 12u) << f.dump();
    EXPECT_EQ(f["buttons"][0]["state"], "current");
    EXPECT_EQ(f["buttons"][0]["border"], true);
    EXPECT_EQ(f["buttons"][1]["state"], "locked");
    EXPECT_EQ(f["buttons"][1]["border"], false);
    EXPECT_EQ(a[lockedClick]["ok"], false) << "a locked level cannot be started";

    EXPECT_EQ(a[atStart]["challenge"]["series"], "FloorIsLava");
    EXPECT_EQ(a[atStart]["challenge"]["level"], 1);
    EXPECT_EQ(a[atStart]["state"], "PLAYING");
    const json& mid = a[midRun]["challenge"];
    // Strictly between none and all, so the counter is caught in the middle of the run and its
    // text can't match just by showing a start or end value.
    EXPECT_GT(mid["passed"].get<int>(), 0) << mid.dump();
    EXPECT_LT(mid["passed"].get<int>(), mid["total"].get<int>()) << mid.dump();
    EXPECT_EQ(LabelText(a[midRun + 1]),
              std::to_string(mid["passed"].get<int>()) + " / " + std::to_string(mid["total"].get<int>()));

    const json& w = a[won];
    EXPECT_EQ(w["challenge"]["complete"], true) << w.dump();
    EXPECT_EQ(w["challenge"]["passed"], w["challenge"]["total"]);
    EXPECT_EQ(w["challenge"]["reward"], "Caribou");
    EXPECT_NE(std::find(w["owned"].begin(), w["owned"].end(), "Caribou"), w["owned"].end()) << w["owned"].dump();
    // The preference holds the level to play next, not the number of levels won: winning level 1
    // stores 2.
    EXPECT_EQ(a[won + 1]["value"], 2) << "level 2 is next";
    // The flag raised confetti over the runner (its bubble has faded by now; the name is kept).
    const json& collected = w["emoji"]["collected"];
    const bool confetti = std::find(collected.begin(), collected.end(), "Confetti") != collected.end();
    EXPECT_TRUE(confetti) << w["emoji"].dump();

    const json& b = a[back]["challenge"];
    EXPECT_EQ(b["levelSelect"], "FloorIsLava") << b.dump();
    EXPECT_EQ(b["series"], "none") << "the level is gone";
    EXPECT_EQ(b["buttons"][0]["state"], "completed");
    EXPECT_EQ(b["buttons"][1]["state"], "current");
    EXPECT_EQ(b["buttons"][1]["border"], true);
    EXPECT_EQ(b["buttons"][0]["unlockPlays"], 0) << "a second first";
    EXPECT_EQ(a[unlocked]["challenge"]["buttons"][0]["unlockPlays"], 1);
    EXPECT_EQ(a[again]["challenge"]["buttons"][0]["unlockPlays"], 1) << "the unlock plays once";

    const json& r = a[replayed];
    EXPECT_EQ(r["challenge"]["levelSelect"], "FloorIsLava") << r["challenge"].dump();
    EXPECT_EQ(r["challenge"]["reward"], nullptr) << "a replay awards nothing";
    // Compares the whole list, so any character gained in the replay would show, not just a second
    // Caribou.
    EXPECT_EQ(r["owned"], w["owned"]);
    EXPECT_EQ(a[replayed + 1]["value"], 2);

    const json& q = a[quit]["challenge"];
    EXPECT_EQ(q["series"], "none") << q.dump();
    EXPECT_EQ(q["levelSelect"], "FloorIsLava");
}

// Each level, from its own progress on, run by the bot: it reaches the finish without dying.
TEST_F(ChallengeRun, ThePlayerBotFinishesEveryLevelOfBothSeries) {
    // Twelve lava levels, Lava_01 to Lava_12, and eight cave levels, Cave_01 to Cave_08.
    std::vector<std::pair<std::string, std::string>> levels;
    for (int i = 1; i <= 12; ++i) levels.emplace_back("FloorIsLava", "Lava_" + std::string(i < 10 ? "0" : "") + std::to_string(i));
    for (int i = 1; i <= 8; ++i) levels.emplace_back("Cave", "Cave_0" + std::to_string(i));
    for (const auto& [series, level] : levels) {
        // A new folder for each level, used instead of the fixture's, so progress and achievements
        // from one level can't reach the next.
        TempDir run;
        // The last two characters are the number: "Lava_07" gives 7.
        const int number = std::stoi(level.substr(level.size() - 2));
        Script s;
        // Sets the stored progress to this very level, so it is run as the next one to win and not
        // as a replay, which would go back to the level select.
        s.Add(Line({{"cmd", "prefs"}, {"set", series + "Challenge"}, {"int", number}}) + Wait(0.5) +
              Line({{"cmd", "invoke"}, {"object", "Round"}, {"method", "StartChallengeLevel"}, {"args", {level}}}) +
              Autoplay(true));
        // Four commands so far, so the answers to the loop below start at index 4. Each pass adds
        // a wait and a state, 84 commands in all.
        const int first = s.count;
        for (int i = 0; i < 40; ++i) s.Add(Wait(1.0) + State());
        GameRun r = RunGame(run, "--headless --seed 9 --data-dir " + (run.path() / "save").string(), s.text);
        ASSERT_EQ(r.status, 0) << level << ": " << r.err;
        auto a = r.Answers();
        ASSERT_EQ(static_cast<int>(a.size()), s.count) << level;
        bool complete = false;
        // Steps over the pairs and reads the state at i + 1. It stops at the first completed
        // state, so what happens after the finish is not judged.
        for (int i = first; i < s.count && !complete; i += 2) {
            const json& st = a[i + 1];
            ASSERT_EQ(st["challenge"]["level"], number) << level << " left early: " << st["challenge"].dump();
            // The message is built only when the check fails, so "death" is not looked up in a
            // state that lacks it.
            ASSERT_FALSE(st.contains("death")) << level << ": " << st["death"] << " at x " << st["player"]["x"];
            complete = st["challenge"]["complete"].get<bool>();
            if (complete) {
                // The games service's lava achievements: past level 4, and past level 11.
                const json& got = st["games"]["achievements"];
                auto has = [&](const char* id) { return std::find(got.begin(), got.end(), id) != got.end(); };
                const bool lava = series == "FloorIsLava";
                // Checked both ways, so an achievement given too early fails as well. Lava level 4
                // must give neither, level 5 the first alone, level 12 both, and no cave level
                // either.
                EXPECT_EQ(has("tumblewick.lava_5"), lava && number > 4) << level << ": " << got.dump();
                EXPECT_EQ(has("tumblewick.lava_12"), lava && number > 11) << level << ": " << got.dump();
            }
        }
        EXPECT_TRUE(complete) << level << " not finished in 40 s";
    }
}

}  // namespace
}  // namespace tw::test
