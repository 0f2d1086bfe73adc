// Saved progress across sessions of the real game: owned characters, levels, the language, and
// what the player is told when progress cannot be kept.
#include <gtest/gtest.h>

#include <sqlite3.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <string>
#include <vector>

#include "support/run_game.h"

namespace tw::test {
namespace {

using nlohmann::json;

// The device as the tests set it: only LANG speaks, so the machine's own LC_ALL cannot.
std::string Device(const std::string& lang) { return "-u LC_ALL -u LC_MESSAGES LANG=" + lang; }

// GoogleTest builds a new fixture object for each test, so tests do not share `dir`. Within one
// test every Play call points at the same data directory, which is what makes a second call a
// later session of the same player.
class ProgressTest : public ::testing::Test {
protected:
    std::filesystem::path Data() const { return dir.path() / "data"; }
    // `more` goes last, after a separating space, and an empty one adds nothing. The seed is
    // fixed, so repeated runs start from the same random sequence.
    std::string Args(const std::string& more = "") const {
        return "--headless --seed 3 --data-dir " + Data().string() + (more.empty() ? "" : " " + more);
    }
    // The answers, with the run's status checked.
    std::vector<json> Play(const std::string& script, const std::string& lang = "en_GB.UTF-8",
                           const std::string& more = "", int status = 0) {
        GameRun r = RunGame(dir, Args(more), script, Device(lang));
        // This must stay an EXPECT: GoogleTest's fatal ASSERT macros need a void function, and
        // this one returns a value. After a wrong status the test therefore carries on, and the
        // size checks in the callers are what guard their indexing.
        EXPECT_EQ(r.status, status) << r.err;
        return r.Answers();
    }
    // The order of the list is kept, since the first test compares it element by element with a
    // later session. at() throws when the answer has no "owned" list, so a wrong index shows up as
    // a test failure rather than an empty result.
    static std::vector<std::string> Owned(const json& state) {
        return state.at("owned").get<std::vector<std::string>>();
    }
    // Matches any part of a line's text, so callers pass only the words that matter. An answer
    // with no lines gives false.
    static bool Logged(const json& logAnswer, const std::string& piece) {
        for (const auto& line : logAnswer.at("lines"))
            if (line.at("text").get<std::string>().find(piece) != std::string::npos) return true;
        return false;
    }
    TempDir dir;
};

TEST_F(ProgressTest, UnlockedCharactersTheLevelTableAndTheDeviceLanguageLastAcrossSessions) {
    auto first = Play(R"({"cmd":"wait","frames":2}
{"cmd":"state"}
{"cmd":"invoke","object":"Round","method":"Unlock","args":[1]}
{"cmd":"invoke","object":"Round","method":"Unlock","args":[3]}
{"cmd":"state"}
{"cmd":"quit"}
)",
                      "fr_FR.UTF-8");
    // One answer comes back per command, in order: index 1 is the state before the unlocks and
    // index 4 the state after them. The size check is fatal because the lines below index into the
    // vector.
    ASSERT_EQ(first.size(), 6u);
    const auto before = Owned(first[1]);
    const auto owned = Owned(first[4]);
    // Two Unlock calls, with arguments 1 and 3, must add exactly one character each.
    ASSERT_EQ(owned.size(), before.size() + 2) << first[4].dump();
    EXPECT_EQ(first[1]["language"]["strings"], "fr");
    EXPECT_EQ(first[1]["language"]["interface"], "fr");
    // The name is taken from the game rather than written here, because it completes the
    // experience key PlayerEXP_<name> that the second session sets. An empty name would set a key
    // belonging to no character.
    const std::string runner = first[1]["player"]["character"];
    ASSERT_FALSE(runner.empty());
    EXPECT_EQ(first[1]["levelRows"], 101) << "the level table is read";

    // The played character's experience, as rounds would have left it: 300 is level 2 in the table.
    auto second = Play(R"({"cmd":"prefs","set":"PlayerEXP_)" + runner + R"(","int":300}
{"cmd":"wait","frames":2}
{"cmd":"state"}
{"cmd":"invoke","object":"Round","method":"Unlock","args":[1]}
{"cmd":"state"}
{"cmd":"prefs","get":"Players"}
{"cmd":"prefs","get":"CurrentLanguage"}
{"cmd":"invoke","object":"PlayerLevelController","method":"GetExpRequiredForLevel","args":[3]}
{"cmd":"quit"}
)",
                       "de_DE.UTF-8");  // detected once: a changed device language is not looked at again
    ASSERT_EQ(second.size(), 9u);
    // Index 2 is the state before this session's own Unlock, so it shows purely what was loaded.
    // The comparison covers order as well as content.
    EXPECT_EQ(Owned(second[2]), owned) << "owned characters are loaded at the next start";
    const auto after = Owned(second[4]);
    ASSERT_EQ(after.size(), owned.size() + 1) << "the draw picks a character not owned yet";
    // The three-iterator form of std::equal reads as many elements of `after` as `owned` holds;
    // the fatal size check above guarantees they exist. It proves that the new character is
    // appended and the older ones keep their places.
    EXPECT_TRUE(std::equal(owned.begin(), owned.end(), after.begin()));
    std::string joined;
    // The stored form is the names joined by a plus sign with none at either end, so three names
    // A, B and C give A+B+C.
    for (const auto& n : after) joined += (joined.empty() ? "" : "+") + n;
    EXPECT_EQ(second[5]["value"], joined) << "the next save keeps what was stored";
    EXPECT_EQ(second[2]["level"], 2);
    EXPECT_EQ(second[6]["value"], 1) << "French, in the Language numbering";
    EXPECT_EQ(second[2]["language"]["strings"], "fr");
    EXPECT_EQ(second[2]["language"]["interface"], "fr");
    EXPECT_EQ(second[7]["result"], 540);
}

TEST_F(ProgressTest, TheGameSceneHoldsEveryControllerOfSavedStateAndText) {
    const std::vector<std::string> controllers = {"SkinManager", "PlayerLevelController", "Localisation",
                                                  "LocManager", "Region", "Lighting2DMaster"};
    // The leading wait takes answer 0, so the answer for controllers[i] is a[i + 1] throughout the
    // loop below.
    std::string script = "{\"cmd\":\"wait\",\"frames\":1}\n";
    for (const auto& c : controllers) script += R"({"cmd":"find","object":")" + c + "\"}\n";
    auto a = Play(script);
    ASSERT_EQ(a.size(), controllers.size() + 1);
    for (size_t i = 0; i < controllers.size(); ++i) {
        SCOPED_TRACE(controllers[i]);
        EXPECT_EQ(a[i + 1]["exists"], true);
        EXPECT_EQ(a[i + 1]["active"], true);
        bool found = false;
        // Each of these objects must carry a component whose type has the object's own name. The
        // whole list is searched, because the position among the components does not matter.
        for (const auto& c : a[i + 1]["components"]) found = found || c["type"] == controllers[i];
        EXPECT_TRUE(found) << a[i + 1].dump();
    }
}

TEST_F(ProgressTest, LangChoosesTheLanguageOfOneRunAndStoresNothing) {
    const std::string look = R"({"cmd":"wait","frames":2}
{"cmd":"state"}
{"cmd":"prefs","get":"CurrentLanguage"}
{"cmd":"prefs","get":"LanguageDetected"}
)";
    // A first start under --lang still detects and stores the device's language.
    auto withLang = Play(look, "it_IT.UTF-8", "--lang ja");
    ASSERT_EQ(withLang.size(), 4u);
    // The flag decides what is shown while the stored value below still follows the device, so the
    // two deliberately disagree within this one run.
    EXPECT_EQ(withLang[1]["language"]["strings"], "ja");
    EXPECT_EQ(withLang[1]["language"]["interface"], "ja");
    EXPECT_EQ(withLang[2]["value"], 2) << "Italian, from the device";
    EXPECT_EQ(withLang[3]["value"], 1);

    // The same data directory without the flag: Japanese from the run before must have left no
    // trace.
    auto plain = Play(look, "it_IT.UTF-8");
    EXPECT_EQ(plain[1]["language"]["strings"], "it");
    EXPECT_EQ(plain[1]["language"]["interface"], "it");

    // This time a language is already stored, so the flag has to win over a saved choice and still
    // leave the saved 2 alone.
    auto again = Play(look, "it_IT.UTF-8", "--lang ar");
    EXPECT_EQ(again[1]["language"]["strings"], "ar");
    EXPECT_EQ(again[2]["value"], 2);
    EXPECT_EQ(Play(look, "it_IT.UTF-8")[1]["language"]["strings"], "it");
}

TEST_F(ProgressTest, LoadGameRefusesAnEnvironmentWithoutACourse) {
    auto a = Play(std::string(kPlayClick) + R"(
{"cmd":"wait","frames":2}
{"cmd":"state"}
{"cmd":"log"}
{"cmd":"invoke","object":"Round","method":"LoadGame","args":[0]}
{"cmd":"invoke","object":"Round","method":"LoadGame","args":[4]}
{"cmd":"invoke","object":"Round","method":"LoadGame","args":[99]}
{"cmd":"wait","frames":2}
{"cmd":"state"}
{"cmd":"log"}
)");
    a.erase(a.begin(), a.begin() + 2);  // the play button's answers
    // With the play button's answers gone, index 1 is the state and 2 the log before the three
    // refused calls, 3 to 5 are the calls themselves, and 7 and 8 are the state and log after
    // them.
    ASSERT_EQ(a.size(), 9u);
    EXPECT_EQ(a[1]["environment"], "SAVANNAH");
    EXPECT_EQ(a[7]["environment"], "SAVANNAH");
    EXPECT_EQ(a[7]["state"], a[1]["state"]);
    EXPECT_EQ(a[7]["kits"], a[1]["kits"]);
    EXPECT_EQ(a[7]["backdrop"], "SAVANNAH");
    // The space after 4 and 99 ends the number, so a message about environment 40 would not pass
    // for 4. Asking for the log empties it, so a[8] holds only what was logged after a[2].
    for (const char* value : {"environment 0 (NONE)", "environment 4 ", "environment 99 "})
        EXPECT_TRUE(Logged(a[8], value)) << value << " in " << a[8].dump();
}

TEST_F(ProgressTest, StartUpErrorsAreInTheFirstLogAnswer) {
    // An SQLite file begins with a fixed header text, which a run of x characters cannot match.
    // The file has to be in place before Play, because the game is meant to meet it while
    // starting.
    dir.Write("data/settings.sqlite", std::string(4096, 'x') + "not a database");
    auto a = Play(R"({"cmd":"log"}
{"cmd":"log"}
)");
    ASSERT_EQ(a.size(), 2u);
    EXPECT_TRUE(Logged(a[0], "is damaged")) << a[0].dump();
    // The first answer handed the lines over, so a second one straight after it has nothing left
    // to report.
    EXPECT_TRUE(a[1]["lines"].empty()) << a[1].dump();
}

TEST_F(ProgressTest, AQuitWhoseFinalSaveFailsSaysSoAndExitsWithAnError) {
    // This first session creates the database file and leaves 5 in it, the value that the end of
    // the test expects to find again.
    Play(R"({"cmd":"prefs","set":"Coins","int":5})"
         "\n");
    sqlite3* other = nullptr;
    ASSERT_EQ(sqlite3_open((Data() / "settings.sqlite").c_str(), &other), SQLITE_OK);
    // BEGIN IMMEDIATE takes SQLite's write lock at once instead of at the first write. While this
    // connection holds it, the game's process can still read the database but cannot write to it.
    ASSERT_EQ(sqlite3_exec(other, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr), SQLITE_OK);
    auto a = Play(R"({"cmd":"wait","frames":2}
{"cmd":"prefs","set":"Coins","int":6}
{"cmd":"quit"}
)",
                  "en_GB.UTF-8", "", 1);
    sqlite3_exec(other, "ROLLBACK", nullptr, nullptr, nullptr);
    sqlite3_close(other);
    // The checks wait until the lock is released and the connection closed, so a fatal failure
    // here cannot leave the database locked.
    ASSERT_EQ(a.size(), 3u);
    // The set already reports the failure, before the quit tries its own save.
    EXPECT_EQ(a[1]["ok"], false);
    EXPECT_EQ(a[2]["ok"], false);
    EXPECT_NE(a[2]["error"].get<std::string>().find("final save failed"), std::string::npos) << a[2].dump();
    // Nothing was lost on the way either: the file still holds the last save that went through.
    auto b = Play(R"({"cmd":"prefs","get":"Coins"})"
                  "\n");
    EXPECT_EQ(b.at(0)["value"], 5);
    // The input ending without a quit is a quit too.
    GameRun r = RunGame(dir, Args(), R"({"cmd":"wait","frames":1})"
                                     "\n");
    EXPECT_EQ(r.status, 0) << r.err;
}

TEST_F(ProgressTest, AStoreThatCannotBeWrittenIsPlayedFromWithoutSaving) {
    Play(R"({"cmd":"wait","frames":2}
{"cmd":"prefs","set":"Coins","int":77}
{"cmd":"quit"}
)");
    const auto file = Data() / "settings.sqlite";
    // Root is not bound by permission bits, so a read-only mode would not stop the writes there.
    // The immutable flag does bind root, but not every file system supports it, hence the skip.
    if (::geteuid() == 0) {
        if (std::system(("chattr +i '" + file.string() + "' 2>/dev/null").c_str()) != 0)
            GTEST_SKIP() << "chattr +i is not available here";
    } else {
        std::filesystem::permissions(file, std::filesystem::perms::owner_read);
    }
    // Taken after the last successful session, for the byte-by-byte comparison at the end.
    const std::string before = Slurp(file);
    GameRun r = RunGame(dir, Args(), R"({"cmd":"log"}
{"cmd":"prefs","get":"Coins"}
{"cmd":"wait","frames":2}
{"cmd":"state"}
{"cmd":"prefs","set":"Coins","int":78}
{"cmd":"prefs","delete":"Coins"}
{"cmd":"quit"}
)",
                        Device("en_GB.UTF-8"));
    // The immutable flag also blocks changes of mode, so it has to go before the permissions call
    // below. Both are undone before any check in this test, so that a failing one does not leave a
    // file that cannot be cleaned up.
    if (::geteuid() == 0) std::system(("chattr -i '" + file.string() + "'").c_str());
    std::filesystem::permissions(file, std::filesystem::perms::owner_all, std::filesystem::perm_options::add);
    auto a = r.Answers();
    ASSERT_EQ(a.size(), 7u) << r.err;
    EXPECT_TRUE(Logged(a[0], "without saving")) << a[0].dump();
    EXPECT_EQ(a[1]["value"], 77);
    EXPECT_FALSE(Owned(a[3]).empty());
    // These are the set, the delete and the quit. Reads keep working, but whatever would need a
    // write has to report failure.
    for (int i : {4, 5, 6}) EXPECT_EQ(a[i]["ok"], false) << a[i].dump();
    EXPECT_EQ(r.status, 1);
    EXPECT_EQ(Slurp(file), before);
}

TEST_F(ProgressTest, ClockShiftsAddUpToAHundredYearsAtMost) {
    auto a = Play(R"({"cmd":"clock","advance_hours":876000}
{"cmd":"clock","advance_hours":876000}
{"cmd":"clock","advance_hours":600}
{"cmd":"clock","advance_hours":0}
)");
    ASSERT_EQ(a.size(), 4u);
    EXPECT_EQ(a[0]["ok"], true);
    EXPECT_EQ(a[1]["ok"], false);
    EXPECT_NE(a[1]["error"].get<std::string>().find("100 years"), std::string::npos) << a[1].dump();
    // 876000 + 600 is 876600 hours, exactly 100 years of 8766 hours (365.25 days), so the bound
    // itself is still allowed.
    EXPECT_EQ(a[2]["ok"], true);
    // The refused second shift must not count in part: 876000 + 600 + 0 = 876600. Advancing by 0
    // is a way to read the clock without moving it.
    EXPECT_DOUBLE_EQ(a[3]["shift_hours"].get<double>(), 876600.0);
    // About a century ahead of now, not a wrapped-around year.
    const double years = (a[3]["now"].get<double>() - static_cast<double>(std::time(nullptr))) / (3600.0 * 8766.0);
    EXPECT_NEAR(years, 100.0, 0.01);
}

TEST_F(ProgressTest, TheClockGoesBackAsADeviceClockSetByHandDoes) {
    auto a = Play(R"({"cmd":"clock","advance_hours":-48}
{"cmd":"clock","advance_hours":-876600}
{"cmd":"clock","advance_hours":12.5}
)");
    ASSERT_EQ(a.size(), 3u);
    ASSERT_EQ(a[0]["ok"], true) << a[0].dump();
    EXPECT_DOUBLE_EQ(a[0]["shift_hours"].get<double>(), -48.0);
    const double behind = static_cast<double>(std::time(nullptr)) - a[0]["now"].get<double>();
    // The minute of tolerance covers the time between the game's answer and this process reading
    // its own clock.
    EXPECT_NEAR(behind, 48 * 3600.0, 60.0);
    EXPECT_EQ(a[1]["ok"], false) << "a hundred years back on top of two days is past the bound";
    // -48 + 12.5 = -35.5, so the refused step between the two left the shift as it was.
    EXPECT_DOUBLE_EQ(a[2]["shift_hours"].get<double>(), -35.5);
}

}  // namespace
}  // namespace tw::test
