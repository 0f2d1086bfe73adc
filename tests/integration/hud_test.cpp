// The in-round display through the real binary: hidden before the run, shown from the first tap,
// its score label following the score, its distance bar and high-score field set as the run goes.
#include <gtest/gtest.h>

#include <string>

#include "support/run_game.h"
#include "support/temp_dir.h"

namespace tw::test {
namespace {

constexpr const char* kHud = "UI/HUD";
constexpr const char* kScoreLabel = "UI/HUD/Safe/Content/Score";

// The "text" field of the Text component in a find answer, or "?".
std::string LabelText(const nlohmann::json& found) {
    for (const auto& c : found.value("components", nlohmann::json::array()))
        if (c["type"] == "Text") return c["fields"]["text"].get<std::string>();
    return "?";
}

TEST(HudRun, TheDisplayShowsFromTheFirstTapAndItsScoreLabelFollowsTheScore) {
    TempDir dir;
    std::string script = std::string(kPlayClick) + "\n{\"cmd\":\"wait\",\"seconds\":1.5}\n" +
                         "{\"cmd\":\"find\",\"object\":\"" + kHud + "\"}\n" + "{\"cmd\":\"tap\"}\n";
    for (int i = 0; i < 8; ++i)
        script += std::string("{\"cmd\":\"wait\",\"seconds\":0.4}\n{\"cmd\":\"state\"}\n") +
                  "{\"cmd\":\"find\",\"object\":\"" + kScoreLabel + "\"}\n";
    script += "{\"cmd\":\"prefs\",\"get\":\"HighScore\"}\n{\"cmd\":\"field\",\"key\":\"HighScore\"}\n";
    script += "{\"cmd\":\"field\",\"key\":\"ShowHighScoreInDistanceBar\"}\n";
    GameRun r = RunGame(dir, "--headless --seed 3 --data-dir " + (dir.path() / "save").string(), script);
    ASSERT_EQ(r.status, 0) << r.err;
    auto a = r.Answers();
    a.erase(a.begin(), a.begin() + 2);  // the play button's answers
    ASSERT_EQ(a.size(), 3u + 8 * 3 + 3) << r.out;
    EXPECT_EQ(a[1]["exists"], true) << a[1].dump();
    EXPECT_EQ(a[1]["active"], false) << "no display before the run starts";

    int checked = 0, last = -1;
    for (int i = 0; i < 8; ++i) {
        const auto& state = a[3 + i * 3 + 1];
        const auto& label = a[3 + i * 3 + 2];
        if (state["state"] != "PLAYING") break;
        ASSERT_EQ(label["active"], true) << label.dump();
        EXPECT_EQ(LabelText(label), std::to_string(state["score"].get<int>())) << "sample " << i;
        last = state["score"].get<int>();
        ++checked;
    }
    EXPECT_GE(checked, 3) << r.out;
    EXPECT_GT(last, 100) << "the run went on";
    const auto& high = a[a.size() - 3];
    const auto& field = a[a.size() - 2];
    EXPECT_EQ(field["published"], true) << field.dump();
    EXPECT_EQ(field["value"], high["value"]) << "the marker shows the stored best";
    EXPECT_EQ(a.back()["value"], true) << "a first run sets the best as it goes: the marker rides on its bar";
}

}  // namespace
}  // namespace tw::test
