// The hazards as the course lays them, through the real game: every kit that carries an animal or
// falling scenery is run by the player bot after the starting piece, and the bot gets past it
// alive. (The bot presses and holds only as a player could; what it cannot get past, a careful
// player could not be sure of either.)
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <set>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "support/data_with_scene.h"
#include "support/run_game.h"
#include "support/temp_dir.h"

namespace tw::test {
namespace {

namespace fs = std::filesystem;
const fs::path kData = TW_TEST_DATA_DIR;

// The kinds the kit generator checks a press window for.
const std::set<std::string> kHazards = {"Snake",       "SnappingCroc", "JumpingFish",  "JumpingCroc", "Spider",
                                        "Eagle",       "Porcupine",    "FallingRock",  "FallingCrystal",
                                        "Fireball",    "AcidFireball", "AcidSpider",   "Dragon",      "AcidDragon"};

// Whether an object or anything under it (a kit keeps each environment's own hazards in a group)
// has a spawner of one of the kinds.
bool PlacesHazard(const nlohmann::json& node) {
    for (const auto& c : node.value("components", nlohmann::json::array()))
        if (c.value("type", "") == "ObstacleSpawner" && kHazards.count(c.value("obstacle", ""))) return true;
    for (const auto& child : node.value("children", nlohmann::json::array()))
        if (PlacesHazard(child)) return true;
    return false;
}

nlohmann::json Kit(const std::string& name) {
    std::ifstream in(kData / "content" / "templates" / "kits" / (name + ".json"));
    return nlohmann::json::parse(in);
}

std::vector<std::string> HazardKits() {
    std::vector<std::string> out;
    for (const auto& e : fs::directory_iterator(kData / "content" / "templates" / "kits")) {
        const nlohmann::json kit = nlohmann::json::parse(std::ifstream(e.path()));
        if (PlacesHazard(kit)) out.push_back(kit["name"]);
    }
    std::sort(out.begin(), out.end());
    out.erase(std::unique(out.begin(), out.end()), out.end());
    return out;
}

nlohmann::json EndPoint(const nlohmann::json& kit) {
    for (const auto& child : kit["children"])
        if (child["name"] == "EndPoint") return child["position"];
    return nullptr;
}

// The starting piece, the kit where the course attaches it, and more ground after it.
nlohmann::json Scene(const std::string& kit, float kitX, const nlohmann::json& end) {
    const float endX = kitX + end[0].get<float>(), endY = end[1].get<float>();
    return nlohmann::json::array(
        {{{"name", "CoroutineTarget"}, {"components", {{{"type", "CoroutineTarget"}}}}},
         {{"name", "Round"}, {"template", "Round"}},
         {{"name", "World"},
          {"children",
           {{{"name", "Course"},
             {"children",
              {{{"name", "Start"}, {"template", "Kit_Start"}},
               {{"name", "Kit"}, {"template", kit}, {"position", {kitX, 0, 0}}},
               {{"name", "After"}, {"template", "Kit_Start"}, {"position", {endX + 10.0f, endY, 0}}}}}}}}},
         {{"name", "RunStarter"}, {"components", {{{"type", "RunStarter"}, {"environment", "JUNGLE"}}}}}});
}

class HazardKitTest : public ::testing::TestWithParam<std::string> {};

TEST(HazardKitsTest, TheCourseHasKitsWithHazards) {
    const auto kits = HazardKits();
    EXPECT_GE(kits.size(), 10u) << "the kits are read from the shipped content";
    for (const char* expected : {"Kit_T1_Spider", "Kit_T1_FishPond", "Kit_T2_Eagle", "Kit_T1_Climb", "Kit_T2_FirePit",
                                 "Kit_T3_Dragon"})
        EXPECT_TRUE(std::count(kits.begin(), kits.end(), expected)) << expected;
}

// The kit is laid when the scene loads; the run starts after `delay`, so each start finds the
// kit's hazards at another point of their own rhythm, as runs reaching a kit laid ahead of them do.
TEST_P(HazardKitTest, TheBotGetsPastItAliveWheneverItComes) {
    const std::string kit = GetParam();
    const nlohmann::json end = EndPoint(Kit(kit));
    ASSERT_TRUE(end.is_array()) << kit << " has no EndPoint";
    const float kitX = 14.0f, beyond = kitX + end[0].get<float>() + 3.0f;
    TempDir dir;
    const fs::path data = DataWithScene(dir, "hazard_kit", Scene(kit, kitX, end));
    for (double delay : {0.0, 0.55, 1.1, 1.65, 2.2}) {
        std::string script = "{\"cmd\":\"wait\",\"seconds\":" + std::to_string(0.6 + delay) + "}\n" +
                             "{\"cmd\":\"autoplay\",\"on\":true}\n";
        const int samples = static_cast<int>((beyond + 6.0f) / 6.5f * 6.0f) + 20;  // every 10 frames
        for (int i = 0; i < samples; ++i) script += "{\"cmd\":\"wait\",\"frames\":10}\n{\"cmd\":\"state\"}\n";
        script += "{\"cmd\":\"log\"}\n";
        const GameRun run = RunGame(dir, "--headless --seed 1 --scene hazard_kit --content " + data.string() +
                                             " --data-dir " + (dir.path() / ("save" + std::to_string(delay))).string(),
                                    script);
        ASSERT_EQ(run.status, 0) << run.err;
        const std::string when = kit + " (run started after " + std::to_string(delay) + " s)";
        float furthest = 0.0f;
        for (const auto& a : run.Answers()) {
            if (a.contains("lines"))
                for (const auto& line : a["lines"])
                    if (line["level"] == "error") ADD_FAILURE() << when << ": " << line["text"];
            if (!a.contains("player")) continue;
            const std::string body = a["player"]["state"];
            ASSERT_TRUE(body != "Dead" && body != "Dying")
                << when << ": the bot died at x " << a["player"]["x"] << " (" << a.value("death", "") << ")";
            furthest = std::max(furthest, a["player"]["x"].get<float>());
        }
        EXPECT_GT(furthest, beyond) << when << ": it ran on past the kit";
    }
}

INSTANTIATE_TEST_SUITE_P(Course, HazardKitTest, ::testing::ValuesIn(HazardKits()),
                         [](const auto& info) { return info.param; });

}  // namespace
}  // namespace tw::test
