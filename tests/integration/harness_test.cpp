// Drives the real game binary through its command line and the scripted harness.
#include <gtest/gtest.h>

#include "support/run_game.h"

namespace tw::test {
namespace {

// GoogleTest builds a new fixture object for each test, so each starts with its own TempDir. The
// RunGame calls inside one test share that folder, and this is what lets a later run find what an
// earlier one stored.
class GameBinaryTest : public ::testing::Test {
protected:
    // Gives neither a frame count nor a scene, so a test can append its own without clashing with
    // one given here.
    std::string DataArgs() const { return "--headless --seed 7 --data-dir " + (dir.path() / "data").string(); }
    TempDir dir;
};

TEST_F(GameBinaryTest, HeadlessFramesRunAndReport) {
    GameRun r = RunGame(dir, DataArgs() + " --frames 60");
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_NE(r.out.find("Played 60 frames"), std::string::npos) << r.out;
    EXPECT_TRUE(std::filesystem::exists(dir.path() / "data" / "tumblewick.log"));
    EXPECT_TRUE(std::filesystem::exists(dir.path() / "data" / "settings.sqlite"));
}

TEST_F(GameBinaryTest, BadCommandLinesExitWithStatusTwo) {
    // Each row pairs extra arguments with a fragment that standard error must contain. The
    // fragment names the flag or the reason, so a refusal for some other cause does not pass.
    const struct {
        const char* args;
        const char* says;
    } cases[] = {
        {"--no-such-flag", "--no-such-flag"},
        {"--frames minus-one", "--frames"},
        {"--frames -5", "--frames"},
        {"--seed banana", "--seed"},
        {"--scene ../../etc/passwd", "letters, digits"},
        {"--scene missing_scene", "content/scenes/missing_scene.json: cannot read the file"},
        {"--content /nonexistent/tumblewick", "--content"},
        {"--frames 5 --script -", "do not go together"},
    };
    // The row is appended to arguments that the other tests run with successfully, so the status
    // of 2 comes from the row alone.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.args);
        GameRun r = RunGame(dir, DataArgs() + " " + c.args);
        EXPECT_EQ(r.status, 2);
        EXPECT_NE(r.err.find(c.says), std::string::npos) << r.err;
    }
    // Asking for help is no error: the status is 0 and the text goes to standard output, while the
    // refusals above go to standard error.
    GameRun help = RunGame(dir, "--help");
    EXPECT_EQ(help.status, 0);
    EXPECT_NE(help.out.find("--script"), std::string::npos);
}

TEST_F(GameBinaryTest, StoredValuesSurviveARestart) {
    // One value of each stored type is set: int, string and float. The state command after quit is
    // there to get no answer, which leaves four answers for five lines.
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

    // A second process on the same folder holds nothing in memory from the first, so these values
    // must come from disk. The delete stands last so that the read of Coins before it still sees
    // 120. A key that was never set answers with a null value, not with an error.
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

    // The third start shows that the deletion was stored too. at(0) throws if there is no answer,
    // which fails the test instead of reading past the end.
    GameRun third = RunGame(dir, DataArgs(), R"({"cmd":"prefs","get":"Coins"})" "\n");
    EXPECT_TRUE(third.Answers().at(0)["value"].is_null());
}

TEST_F(GameBinaryTest, GarbageStoreIsMovedAsideAndTheGameStarts) {
    auto data = dir.path() / "data";
    // Stores a real value first, so the null expected later means that the old content is gone and
    // not that it was never there.
    RunGame(dir, DataArgs(), R"({"cmd":"prefs","set":"Coins","int":5})" "\n");
    dir.Write("data/settings.sqlite", std::string(4096, '\x5a') + "not a database");
    // SQLite keeps recent writes in the -wal file and its index in -shm. Both go, so that nothing
    // of the earlier store is left beside the garbage. remove returns false for a file that is not
    // there, so it does not matter whether the first run left them.
    std::filesystem::remove(data / "settings.sqlite-wal");
    std::filesystem::remove(data / "settings.sqlite-shm");
    GameRun r = RunGame(dir, DataArgs(), R"({"cmd":"prefs","get":"Coins"}
{"cmd":"prefs","set":"Coins","int":6}
)");
    ASSERT_EQ(r.status, 0) << r.err;
    auto answers = r.Answers();
    // The old 5 is lost, but the set that follows works in the same run, so the fresh store takes
    // writes at once.
    EXPECT_TRUE(answers.at(0)["value"].is_null());
    EXPECT_EQ(answers.at(1)["value"], 6);
    // The names are matched by their beginning only, since the part after the dash varies. Exactly
    // one match means that the bad file was kept, and was moved once.
    int movedAside = 0;
    for (const auto& e : std::filesystem::directory_iterator(data))
        if (e.path().filename().string().find("settings.sqlite.corrupt-") == 0) ++movedAside;
    EXPECT_EQ(movedAside, 1);
    std::string log = Slurp(data / "tumblewick.log");
    EXPECT_NE(log.find("[error]"), std::string::npos) << log;
    EXPECT_NE(log.find("settings.sqlite"), std::string::npos);
}

TEST_F(GameBinaryTest, MalformedCommandsAnswerWithTheirLineAndTheRunGoesOn) {
    // Every line gets an answer, so answer i belongs to line i + 1. The first line and the last
    // two are valid; the ten between them each break a different rule.
    GameRun r = RunGame(dir, DataArgs(),
                        "{\"cmd\":\"wait\",\"frames\":2}\n"
                        "this is not json\n"
                        "[1,2]\n"
                        "{\"frames\":3}\n"
                        "{\"cmd\":\"fly\"}\n"
                        "{\"cmd\":\"wait\",\"frames\":-1}\n"
                        "{\"cmd\":\"wait\",\"seconds\":\"soon\"}\n"
                        "{\"cmd\":\"prefs\",\"set\":\"K\",\"int\":1.5}\n"
                        "{\"cmd\":\"app\",\"event\":\"explode\"}\n"
                        "{\"cmd\":\"clock\",\"advance_hours\":-3}\n"
                        "{\"cmd\":\"invoke\",\"object\":\"Nobody\",\"method\":\"Go\"}\n"
                        "{\"cmd\":\"wait\",\"seconds\":0.5}\n"
                        "{\"cmd\":\"state\"}\n");
    ASSERT_EQ(r.status, 0) << r.err;
    auto a = r.Answers();
    ASSERT_EQ(a.size(), 13u);
    EXPECT_EQ(a[0]["frame"], 2);
    const char* fragments[] = {"not JSON", "expected a JSON object", "missing \"cmd\"", "unknown command 'fly'",
                               "\"frames\"", "\"seconds\"", "\"int\"", "pause, resume", "advance_hours",
                               "no object 'Nobody'"};
    for (int i = 1; i <= 10; ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(a[i]["ok"], false);
        std::string error = a[i]["error"];
        EXPECT_EQ(error.rfind("line " + std::to_string(i + 1) + ": ", 0), 0u) << error;
        EXPECT_NE(error.find(fragments[i - 1]), std::string::npos) << error;
    }
    EXPECT_EQ(a[11]["frame"], 32);  // half a second at 60 frames per second
    // The state command plays no frame of its own, so the count stays at 32. The bad lines played
    // none either: 2 + 30 = 32.
    EXPECT_EQ(a[12]["frame"], 32);
    EXPECT_EQ(a[12]["scene"], "game");
}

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
    // The answer gives the shift in hours, as it was asked for.
    EXPECT_DOUBLE_EQ(a[2]["shift_hours"].get<double>(), 48.0);
    // A count of 2 here also shows that the find, clock and app commands before the tap played no
    // frames.
    EXPECT_EQ(a[5]["frame"], 2);       // press frame, release frame
    EXPECT_EQ(a[6]["frame"], 2 + 16);  // 15 frames held, then the release frame
    // Back takes a single frame: 18 + 1 = 19.
    EXPECT_EQ(a[7]["frame"], 19);
    // Only the type is checked, so an empty log passes too.
    EXPECT_TRUE(a[8]["lines"].is_array());
}

}  // namespace
}  // namespace tw::test
