// Drives the real game binary through its command line and the scripted harness.
#include <gtest/gtest.h>

#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

#include "support/run_game.h"

namespace tw::test {
namespace {

// Starts the game binary as a separate process, feeds it JSON commands one per line, and checks
// its exit status, its output, the files it leaves and the answers it prints. The fixture is built
// anew for each test, so a test begins with its own folder, while several runs inside one test
// share that folder and can see what an earlier run stored. Answers are matched to commands by
// position, so inserting or removing a command in a script shifts the indices checked below it.
class GameBinaryTest : public ::testing::Test {
protected:
    // Keeps the game's files in a "data" folder below the temporary one, so that paths such as
    // missing or shot.jpg can sit beside it. The seed is fixed here, so a caller that adds its own
    // --seed passes the flag twice.
    std::string DataArgs() const { return "--headless --seed 7 --data-dir " + (dir.path() / "data").string(); }
    TempDir dir;
};

// Runs with a frame count and no script, so the log and the settings store must appear without any
// command asking for them.
TEST_F(GameBinaryTest, HeadlessFramesRunAndReport) {
    GameRun r = RunGame(dir, DataArgs() + " --frames 60");
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_NE(r.out.find("Played 60 frames"), std::string::npos) << r.out;
    EXPECT_TRUE(std::filesystem::exists(dir.path() / "data" / "tumblewick.log"));
    EXPECT_TRUE(std::filesystem::exists(dir.path() / "data" / "settings.sqlite"));
}

// Each case must end with status 2 and name its problem on the error stream, because the message
// is searched for in err and not in out.
TEST_F(GameBinaryTest, BadCommandLinesExitWithStatusTwo) {
    // Neither path is ever created by the test, which lets the checks after the loop show that a
    // refused run made nothing at them.
    const std::string missing = (dir.path() / "missing").string(), jpg = (dir.path() / "shot.jpg").string();
    // says is a fragment of the expected message, so wording around it may change freely. The seed
    // cases sit on the 64-bit limit: 18446744073709551615 is the largest value and one more must
    // be refused, not wrapped to 0.
    const struct {
        std::string args, says;
    } cases[] = {
        {"--no-such-flag", "--no-such-flag"},
        {"--frames minus-one", "--frames"},
        {"--frames -5", "--frames"},
        {"--seed banana", "--seed"},
        {"--scene ../../etc/passwd", "letters, digits"},
        {"--scene missing_scene", "content/scenes/missing_scene.json: cannot read the file"},
        {"--content /nonexistent/tumblewick", "--content"},
        {"--frames 5 --script -", "do not go together"},
        {"--lang xx", "--lang: 'xx' is not a language of the game (en, fr,"},
        {"--lang english", "--lang: 'english'"},
        {"--seed -1", "--seed: '-1' is not a whole number from 0 to 18446744073709551615"},
        {"--seed 18446744073709551616", "--seed: '18446744073709551616'"},
        {"--seed 99999999999999999999999", "--seed: '99999999999999999999999'"},
        {"--seed 12abc", "--seed: '12abc'"},
        {"--script /", "--script: '/' is a folder, not a file of commands"},
        {"--script " + missing + "/commands.jsonl", "--script: '" + missing + "/commands.jsonl': no such file"},
        {"--script " + dir.path().string(), "is a folder, not a file of commands"},
        {"--frames 1 --screenshot " + jpg, "--screenshot: '" + jpg + "': a screenshot is a PNG"},
        {"--frames 1 --screenshot " + missing + "/shot.png", "the folder " + missing + " does not exist"},
    };
    // The case's arguments come after the usual ones, so a bad --seed has to be noticed even
    // though a good one precedes it.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.args);
        GameRun r = RunGame(dir, DataArgs() + " " + c.args);
        EXPECT_EQ(r.status, 2);
        EXPECT_NE(r.err.find(c.says), std::string::npos) << r.err;
    }
    EXPECT_FALSE(std::filesystem::exists(missing));
    EXPECT_FALSE(std::filesystem::exists(jpg));
    // Values at the edge of what is accepted. The arguments are spelled out instead of taken from
    // DataArgs(), whose own --seed 7 would otherwise stand beside the seed being tried.
    for (const char* good : {"--seed 18446744073709551615", "--seed 0 --lang pt-BR", "--lang zh-Hant"}) {
        SCOPED_TRACE(good);
        GameRun r = RunGame(dir, "--headless --data-dir " + (dir.path() / "data").string() + " --frames 1 " + good);
        EXPECT_EQ(r.status, 0) << r.err;
    }
    // Help is a success, not a usage error: status 0, with the text on standard output.
    GameRun help = RunGame(dir, "--help");
    EXPECT_EQ(help.status, 0);
    EXPECT_NE(help.out.find("--script"), std::string::npos);
}

// Three processes use one data folder in turn: the first writes, the second reads and deletes, the
// third sees that the deletion lasted too.
TEST_F(GameBinaryTest, StoredValuesSurviveARestart) {
    // The state command after quit is there to go unanswered: three stores and the quit itself
    // make the four answers expected below.
    GameRun first = RunGame(dir, DataArgs(),
                            R"({"cmd":"prefs","set":"Coins","int":120}
{"cmd":"prefs","set":"Name","string":"Zuri"}
{"cmd":"prefs","set":"Speed","float":1.5}
{"cmd":"quit"}
{"cmd":"state"}
)");
    ASSERT_EQ(first.status, 0) << first.err;
    auto a = first.Answers();
    ASSERT_EQ(a.size(), 4u);  // nothing is read after quit
    EXPECT_EQ(a[0], nlohmann::json::parse(R"({"ok":true,"key":"Coins","value":120})"));

    // One key of each type is read back, then a key that was never set, which must answer null and
    // not a default such as 0. The delete comes last so that the read of Coins before it still
    // finds 120.
    GameRun second = RunGame(dir, DataArgs(),
                             R"({"cmd":"prefs","get":"Coins"}
{"cmd":"prefs","get":"Name"}
{"cmd":"prefs","get":"Speed"}
{"cmd":"prefs","get":"Never"}
{"cmd":"prefs","delete":"Coins"}
)");
    ASSERT_EQ(second.status, 0) << second.err;
    auto b = second.Answers();
    ASSERT_EQ(b.size(), 5u);
    EXPECT_EQ(b[0]["value"], 120);
    EXPECT_EQ(b[1]["value"], "Zuri");
    EXPECT_FLOAT_EQ(b[2]["value"].get<float>(), 1.5f);
    EXPECT_TRUE(b[3]["value"].is_null());

    // Coins was 120 until the second run deleted it, so null here means the deletion reached the
    // disk.
    GameRun third = RunGame(dir, DataArgs(), R"({"cmd":"prefs","get":"Coins"})" "\n");
    EXPECT_TRUE(third.Answers().at(0)["value"].is_null());
}

TEST_F(GameBinaryTest, GarbageStoreIsMovedAsideAndTheGameStarts) {
    auto data = dir.path() / "data";
    // A normal run first, so that a real store with Coins at 5 exists to be overwritten.
    RunGame(dir, DataArgs(), R"({"cmd":"prefs","set":"Coins","int":5})" "\n");
    dir.Write("data/settings.sqlite", std::string(4096, '\x5a') + "not a database");
    // SQLite keeps recent changes in the -wal file beside the database. Left in place, it could
    // supply good pages over the garbage and spoil the test. Removing a file that does not exist
    // is no error here.
    std::filesystem::remove(data / "settings.sqlite-wal");
    std::filesystem::remove(data / "settings.sqlite-shm");
    GameRun r = RunGame(dir, DataArgs(), R"({"cmd":"prefs","get":"Coins"}
{"cmd":"prefs","set":"Coins","int":6}
)");
    ASSERT_EQ(r.status, 0) << r.err;
    auto answers = r.Answers();
    // The old value 5 is gone with the damaged file, and the set that follows shows that the fresh
    // store accepts writes.
    EXPECT_TRUE(answers.at(0)["value"].is_null());
    EXPECT_EQ(answers.at(1)["value"], 6);
    // Counts names that begin with the prefix, since find must return position 0. What follows the
    // prefix is left open.
    int movedAside = 0;
    for (const auto& e : std::filesystem::directory_iterator(data))
        if (e.path().filename().string().find("settings.sqlite.corrupt-") == 0) ++movedAside;
    EXPECT_EQ(movedAside, 1);
    std::string log = Slurp(data / "tumblewick.log");
    EXPECT_NE(log.find("[error]"), std::string::npos) << log;
    EXPECT_NE(log.find("settings.sqlite"), std::string::npos);
}

// Every bad line gets one error answer naming its line and what is wrong, changes nothing, and
// the run goes on.
TEST_F(GameBinaryTest, MalformedCommandsAnswerWithTheirLineAndTheRunGoesOn) {
    // A hundred nested lists, well past the 64 levels the expected message allows.
    const std::string deep = std::string(100, '[') + std::string(100, ']');
    const std::string jpg = (dir.path() / "shot.jpg").string(), missing = (dir.path() / "missing").string();
    // Every fragment in says must occur in the one error for its line. The values stored under K,
    // F and S are read back at the end, so a new bad prefs case should use one of those keys to be
    // covered by that check.
    const struct {
        std::string line;
        std::vector<std::string> says;
    } bad[] = {
        {"this is not json", {"not JSON"}},
        {"[1,2]", {"expected a JSON object"}},
        {R"({"frames":3})", {"missing \"cmd\""}},
        {R"({"cmd":"fly"})", {"unknown command 'fly'", "this build knows: wait,"}},
        {"", {"an empty line is no command"}},
        {" \t ", {"an empty line is no command"}},
        {R"({"cmd":"wait"})", {"wait needs \"frames\" or \"seconds\""}},
        {R"({"cmd":"wait","frames":-1})", {"\"frames\" must be a whole number from 0 to 216000", "got -1"}},
        {R"({"cmd":"wait","frames":216001})", {"from 0 to 216000 (an hour at 60 frames a second), got 216001"}},
        {R"({"cmd":"wait","frames":10000000})", {"got 10000000"}},
        {R"({"cmd":"wait","frames":18446744073709551615})", {"got 18446744073709551615"}},
        {R"({"cmd":"wait","frames":2.5})", {"\"frames\" must be a whole number"}},
        {R"({"cmd":"wait","seconds":"soon"})", {"\"seconds\" must be a number from 0 to 3600"}},
        {R"({"cmd":"wait","seconds":3601})", {"got 3601"}},
        {R"({"cmd":"wait","frames":1,"seconds":1})", {"wait takes \"frames\" or \"seconds\", not both"}},
        {R"({"cmd":"hold","seconds":0.5,"frames":3})", {"hold takes \"frames\" or \"seconds\", not both"}},
        {R"({"cmd":"wait","frames":1e400})", {"a number is beyond the range of a double", "1e400"}},
        {R"({"cmd":"clock","advance_hours":1e400})", {"a number is beyond the range of a double"}},
        {R"({"cmd":"clock","advance_hours":"soon"})", {"advance_hours"}},
        {R"({"cmd":"press","x":-50,"y":100})", {"\"x\" must be a number of screen pixels from 0 to below 540",
                                                "the screen is 540x960", "got -50"}},
        {R"({"cmd":"press","x":100,"y":960})", {"\"y\" must be a number of screen pixels from 0 to below 960"}},
        {R"({"cmd":"tap","x":1e9})", {"\"x\" must be"}},
        {R"({"cmd":"hold","seconds":0.5,"y":-1})", {"\"y\" must be"}},
        {R"({"cmd":"prefs","set":"K","get":"K","int":3})", {"prefs takes one of \"get\", \"set\" and \"delete\""}},
        {R"({"cmd":"prefs","get":"K","delete":"K"})", {"not \"get\" and \"delete\""}},
        {R"({"cmd":"prefs","set":"K","int":1,"string":"a"})", {"prefs set \"K\" takes one value, not both \"int\" and \"string\""}},
        {R"({"cmd":"prefs","set":"K","float":1,"int":1})", {"takes one value"}},
        {R"({"cmd":"prefs","set":"K","int":1.5})", {"\"int\" for \"K\" must be a whole number"}},
        {R"({"cmd":"prefs","set":"K","int":18446744073709551615})", {"\"int\" for \"K\" must be a whole number from -2147483648 to 2147483647",
                                                                     "got 18446744073709551615"}},
        {R"({"cmd":"prefs","set":"K","int":2147483648})", {"to 2147483647, got 2147483648"}},
        {R"({"cmd":"prefs","set":"F","float":1e300})", {"\"float\" for \"F\" must be a number from -3.4028235e38 to 3.4028235e38"}},
        {R"({"cmd":"prefs","set":"F","float":-4e38})", {"\"float\" for \"F\""}},
        {R"({"cmd":"prefs","set":"K"})", {"prefs set \"K\" needs \"int\", \"float\" or \"string\""}},
        {R"({"cmd":"app","event":"explode"})", {"pause, resume"}},
        {R"({"cmd":"invoke","object":"Nobody","method":"Go"})", {"no object 'Nobody'"}},
        {R"({"cmd":"invoke","object":"World","method":"Go","args":"now"})", {"\"args\" must be a list"}},
        {R"({"cmd":"screenshot","path":")" + jpg + "\"}", {"screenshot: '" + jpg + "': a screenshot is a PNG, so its name ends in .png"}},
        {R"({"cmd":"screenshot","path":")" + missing + "/shot.png\"}", {"the folder " + missing + " does not exist"}},
        {"\xff", {"not JSON", "'\\xFF'"}},
        {"{\"cmd\":\"x\xc3\"}", {"not JSON", "\\xC3"}},
        {"{\"cmd\":\"prefs\",\"set\":\"S\",\"string\":\"a\xc3\x28\"}", {"not JSON", "\\xC3("}},
        {R"({"cmd":"prefs","set":"S","string":"\ud800"})", {"not JSON"}},
        {R"({"cmd":"invoke","object":"World","method":"Go","args":)" + deep + "}", {"nest deeper than 64 levels"}},
        {R"({"cmd":"prefs","set":"S","string":")" + std::string(1 << 20, 'a') + "\"}", {"longer than 1048576 bytes"}},
    };
    std::string script = "{\"cmd\":\"wait\",\"frames\":2}\n";
    for (const auto& c : bad) script += c.line + "\n";
    script += "{\"cmd\":\"wait\",\"seconds\":0.5}\n"
              "{\"cmd\":\"prefs\",\"get\":\"K\"}\n"
              "{\"cmd\":\"prefs\",\"get\":\"F\"}\n"
              "{\"cmd\":\"prefs\",\"get\":\"S\"}\n"
              "{\"cmd\":\"state\"}\n";
    GameRun r = RunGame(dir, DataArgs(), script);
    ASSERT_EQ(r.status, 0) << r.err;
    const size_t n = std::size(bad);
    // The output is split and parsed here line by line, so a stray line that is not JSON fails the
    // test, as does an error that echoes the broken bytes of its command unescaped.
    std::vector<nlohmann::json> a;
    std::istringstream out(r.out);
    for (std::string line; std::getline(out, line);) {
        SCOPED_TRACE(line);
        ASSERT_NO_THROW(a.push_back(nlohmann::json::parse(line)));  // strict: valid UTF-8 only
    }
    // One answer for the opening wait, n for the bad lines and five for the closing commands.
    // Empty lines count as well.
    ASSERT_EQ(a.size(), n + 6) << r.out;
    EXPECT_EQ(a[0]["frame"], 2);
    for (size_t i = 0; i < n; ++i) {
        // Cut to 80 characters because one case is over a megabyte long.
        SCOPED_TRACE(bad[i].line.substr(0, 80));
        ASSERT_EQ(a[i + 1]["ok"], false) << a[i + 1];
        const std::string error = a[i + 1]["error"];
        EXPECT_EQ(error.rfind("line " + std::to_string(i + 2) + ": ", 0), 0u) << error;
        for (const std::string& fragment : bad[i].says) EXPECT_NE(error.find(fragment), std::string::npos) << error;
    }
    EXPECT_EQ(a[n + 1]["frame"], 32);  // nothing advanced, then half a second at 60 frames per second
    // These are the reads of K, F and S: null shows that no refused set stored its value, not even
    // a clamped one.
    for (size_t i = n + 2; i < n + 5; ++i) EXPECT_TRUE(a[i]["value"].is_null()) << a[i];
    EXPECT_EQ(a[n + 5]["scene"], "game");
    EXPECT_FALSE(std::filesystem::exists(dir.path() / "shot.jpg"));
    EXPECT_FALSE(std::filesystem::exists(dir.path() / "missing"));
}

// At a higher frame rate a timed wait is capped at what the frame cap lasts.
TEST_F(GameBinaryTest, TimedWaitsAreCappedByTheFramesTheyTake) {
    // The cap is 216000 frames, which at 1000 frames a second lasts 216 seconds, so 217 is just
    // too long. At 60 frames a second the same cap gives 3600 seconds.
    GameRun r = RunGame(dir, DataArgs() + " --fps 1000",
                        "{\"cmd\":\"wait\",\"seconds\":217}\n{\"cmd\":\"wait\",\"seconds\":0.5}\n");
    ASSERT_EQ(r.status, 0) << r.err;
    auto a = r.Answers();
    ASSERT_EQ(a.size(), 2u);
    EXPECT_NE(a[0]["error"].get<std::string>().find("\"seconds\" must be a number from 0 to 216, got 217"),
              std::string::npos) << a[0];
    // Half a second at 1000 frames a second is 500 frames, so the refused wait added none.
    EXPECT_EQ(a[1]["frame"], 500);
}

// Between a pause and a resume nothing advances; a pause twice is one pause.
TEST_F(GameBinaryTest, APausedAppDoesNotAdvanceUntilItResumes) {
    GameRun r = RunGame(dir, DataArgs(),
                        R"({"cmd":"wait","frames":5}
{"cmd":"app","event":"pause"}
{"cmd":"wait","frames":30}
{"cmd":"tap"}
{"cmd":"hold","seconds":1}
{"cmd":"back"}
{"cmd":"app","event":"pause"}
{"cmd":"state"}
{"cmd":"app","event":"focus_lost"}
{"cmd":"app","event":"resume"}
{"cmd":"wait","frames":5}
{"cmd":"state"}
)");
    ASSERT_EQ(r.status, 0) << r.err;
    auto a = r.Answers();
    ASSERT_EQ(a.size(), 12u);
    EXPECT_EQ(a[1], nlohmann::json::parse(R"({"ok":true,"paused":true})"));
    // The wait, tap, hold and back sent during the pause: each would advance frames, so each is
    // refused with a hint to resume.
    for (int i : {2, 3, 4, 5}) {
        SCOPED_TRACE(i);
        EXPECT_EQ(a[i]["ok"], false);
        EXPECT_NE(a[i]["error"].get<std::string>().find("the app is paused"), std::string::npos) << a[i];
        EXPECT_NE(a[i]["error"].get<std::string>().find("resume"), std::string::npos) << a[i];
    }
    EXPECT_EQ(a[6]["paused"], true);
    // Still the five frames from before the pause.
    EXPECT_EQ(a[7]["frame"], 5);
    EXPECT_EQ(a[7]["paused"], true);
    EXPECT_EQ(a[8]["paused"], true);  // focus does not resume
    // One resume ends the pause although pause was sent twice, so pauses are not counted.
    EXPECT_EQ(a[9]["paused"], false);
    // Five frames before the pause and five after it.
    EXPECT_EQ(a[10]["frame"], 10);
    EXPECT_EQ(a[11]["paused"], false);
}

// An operation that cannot use its arguments answers an error, not ok.
TEST_F(GameBinaryTest, InvokeAnswersTheOperationsOwnFailure) {
    // The cases share one run, so the valid Play after the first failure also shows that a failed
    // operation does not block the next.
    const struct {
        const char* line;
        const char* says;  // empty: ok
    } cases[] = {
        {R"({"cmd":"invoke","object":"Lanes","method":"Play","args":["Unicorn"]})",
         "Play: the controller 'test_hazards_animals_lanes' has no state 'Unicorn'"},
        {R"({"cmd":"invoke","object":"Lanes","method":"Play","args":["Spider"]})", ""},
        {R"({"cmd":"invoke","object":"Lanes","method":"SetBool","args":["Nope",true]})", "has no parameter 'Nope'"},
        {R"({"cmd":"invoke","object":"Lanes","method":"PlayAt","args":["Spider",1e300]})", "within the range of a float"},
        {R"({"cmd":"invoke","object":"Lanes","method":"Play","component":7})", "\"component\" must be"},
    };
    std::string script;
    for (const auto& c : cases) script += std::string(c.line) + "\n";
    GameRun r = RunGame(dir, DataArgs() + " --scene test_hazards_animals", script);
    ASSERT_EQ(r.status, 0) << r.err;
    auto a = r.Answers();
    ASSERT_EQ(a.size(), std::size(cases));
    for (size_t i = 0; i < a.size(); ++i) {
        SCOPED_TRACE(cases[i].line);
        // The first character of an empty says is the terminator, so the comparison is true
        // exactly for the cases that should succeed.
        EXPECT_EQ(a[i]["ok"], *cases[i].says == 0) << a[i];
        if (*cases[i].says) {
            EXPECT_NE(a[i]["error"].get<std::string>().find(cases[i].says), std::string::npos) << a[i];
        }
    }
}

// The frame numbers checked below add up over the whole script, so a command that advances frames
// cannot be inserted without changing the later ones.
TEST_F(GameBinaryTest, HarnessReadsObjectsClockLogAndAppEvents) {
    GameRun r = RunGame(dir, DataArgs(),
                        R"({"cmd":"find","object":"World"}
{"cmd":"find","object":"Nowhere/Else"}
{"cmd":"clock","advance_hours":48}
{"cmd":"app","event":"pause"}
{"cmd":"app","event":"resume"}
{"cmd":"tap"}
{"cmd":"hold","seconds":0.25}
{"cmd":"back"}
{"cmd":"log"}
{"cmd":"quit"}
)");
    ASSERT_EQ(r.status, 0) << r.err;
    auto a = r.Answers();
    ASSERT_EQ(a.size(), 10u);
    EXPECT_EQ(a[0]["exists"], true);
    EXPECT_EQ(a[0]["active"], true);
    EXPECT_EQ(a[0]["path"], "World");
    EXPECT_EQ(a[1]["exists"], false);
    EXPECT_DOUBLE_EQ(a[2]["shift_hours"].get<double>(), 48.0);
    // Counting starts at 0 here: the finds, the clock shift and the pause and resume before the
    // tap advance no frame.
    EXPECT_EQ(a[5]["frame"], 2);       // press frame, release frame
    EXPECT_EQ(a[6]["frame"], 2 + 16);  // 15 frames held, then the release frame
    // Back takes a single frame, from 18 to 19.
    EXPECT_EQ(a[7]["frame"], 19);
    EXPECT_TRUE(a[8]["lines"].is_array());
}

}  // namespace
}  // namespace tw::test
