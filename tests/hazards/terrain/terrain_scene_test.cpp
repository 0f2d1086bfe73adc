// The terrain in the real game: the test scene's hazards, one at a time, each kill the standing
// player with its own cause (the "state" answer's "death"), and the scene as shipped loads cleanly.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "support/data_with_scene.h"
#include "support/run_game.h"
#include "support/temp_dir.h"

namespace tw::test {
namespace {

namespace fs = std::filesystem;
// Runs the game headless with a short script of commands and judges it by the JSON answers it
// gives. The kill test edits a copy of the shipped scene so that one hazard is active, stores it
// in a temporary data folder and points the game there. The other test runs the scene as it is.
// Answers are read by position, so a script and the indices into its answers must change together.
const fs::path kData = TW_TEST_DATA_DIR;
const char* kScene = "test_hazards_terrain";

// Each call parses the file afresh, so a test can edit the result freely. A missing or malformed
// file throws, which fails the test.
nlohmann::json ShippedScene() {
    std::ifstream in(kData / "content" / "scenes" / (std::string(kScene) + ".json"));
    return nlohmann::json::parse(in);
}

// The last "state" answer of a run.
nlohmann::json LastState(const GameRun& run) {
    // Later matches overwrite earlier ones, and with no match this stays null.
    nlohmann::json last;
    for (const auto& a : run.Answers())
        if (a.contains("player")) last = a;
    return last;
}

struct Kill {
    const char* hazard;  // a child of "Hazards" in the scene
    const char* cause;
};
void PrintTo(const Kill& k, std::ostream* os) { *os << k.hazard; }
class TerrainSceneKillTest : public ::testing::TestWithParam<Kill> {};

TEST_P(TerrainSceneKillTest, TheHazardAloneKillsThePlayerWithItsCause) {
    const Kill& k = GetParam();
    nlohmann::json scene = ShippedScene();
    bool found = false;
    for (auto& root : scene) {
        if (root.value("name", "") != "Hazards") continue;
        for (auto& h : root["children"]) {
            if (!h.contains("template")) continue;  // paths and other helpers stay
            const bool keep = h.value("name", "") == k.hazard;
            found = found || keep;
            // The chosen hazard is switched on even if the scene ships it inactive, and the other
            // templates are switched off.
            h["active"] = keep;
        }
    }
    // Without this, a renamed hazard would leave them all off and show up only as a player who
    // didn't die.
    ASSERT_TRUE(found) << k.hazard << " is not in the scene";
    TempDir dir;
    const fs::path data = DataWithScene(dir, "only_one", scene);
    const std::string script = R"({"cmd":"state"})" "\n" R"({"cmd":"wait","seconds":4})" "\n" R"({"cmd":"state"})" "\n"
                               R"({"cmd":"log"})" "\n";
    // The fixed seed keeps runs alike, and the save folder inside the temporary one keeps them
    // from sharing progress.
    GameRun run = RunGame(dir, "--headless --seed 3 --scene only_one --content " + data.string() + " --data-dir " +
                                   (dir.path() / "save").string(), script);
    ASSERT_EQ(run.status, 0) << run.err;
    const auto answers = run.Answers();
    ASSERT_EQ(answers.size(), 4u) << run.out;
    // Alive here and dead after the wait places the death within those 4 seconds.
    EXPECT_NE(answers[0]["player"]["state"], "Dead") << "alive when the round is loaded";
    const nlohmann::json state = LastState(run);
    EXPECT_EQ(state["player"]["state"], "Dead") << state.dump();
    EXPECT_EQ(state.value("death", ""), k.cause) << state.dump();
    for (const auto& line : answers[3]["lines"])
        if (line["level"] == "error") ADD_FAILURE() << line["text"];
}

// Five of the six share one cause, so the cause alone couldn't tell which hazard killed. Running
// each by itself does.
INSTANTIATE_TEST_SUITE_P(Hazards, TerrainSceneKillTest,
                         ::testing::Values(Kill{"Porcupine", "Eaten by swimming fish"},
                                           Kill{"FallingCrystal", "Died by hitting a death collider"},
                                           Kill{"FallingRock", "Died by hitting a death collider"},
                                           Kill{"RollingRock", "Died by hitting a death collider"},
                                           Kill{"Rotator", "Died by hitting a death collider"},
                                           Kill{"Eagle", "Died by hitting a death collider"}),
                         [](const auto& info) { return std::string(info.param.hazard); });

TEST(TerrainSceneTest, TheShippedSceneLoadsWithoutAWordInTheLog) {
    TempDir dir;
    const std::string script = R"({"cmd":"wait","seconds":1})" "\n" R"({"cmd":"log"})" "\n"
                               R"({"cmd":"find","object":"Pieces/Rope"})" "\n";
    GameRun run = RunGame(dir, std::string("--headless --seed 3 --scene ") + kScene + " --data-dir " +
                                   (dir.path() / "save").string(), script);
    ASSERT_EQ(run.status, 0) << run.err;
    const auto answers = run.Answers();
    ASSERT_EQ(answers.size(), 3u) << run.out;
    // Stricter than the kill test, which minds only errors: here a line of any level fails.
    for (const auto& line : answers[1]["lines"]) ADD_FAILURE() << line.dump();
    EXPECT_EQ(answers[2]["active"], true) << answers[2].dump();
}

}  // namespace
}  // namespace tw::test
