// The game scene as content builds it: the round starts in the sanctuary and a run can be loaded.
#include <gtest/gtest.h>

#include "core/game_controller.h"
#include "core/player_controller.h"
#include "core/player_vars.h"
#include "core/register_core.h"
#include "game/register.h"
#include "platform/audio/audio.h"
#include "platform/base/log.h"
#include "platform/content/content.h"
#include "platform/scene/invoke.h"
#include "platform/scene/scene.h"
#include "platform/store/prefs.h"
#include "progression/skin_manager.h"
#include "support/run_game.h"

namespace tw::test {
namespace {

// Shared set-up for tests on the shipped content. Preferences, the skin catalogue and both
// controllers keep static state that outlives a scene, so it is cleared before and after each test
// and nothing leaks in either direction.
class GameSceneTest : public ::testing::Test {
protected:
    void SetUp() override {
        Prefs::DeleteAll();
        SkinManager::Forget();
        GameController::ResetClassState();
        PlayerController::ResetClassState();
        // The component types are registered before any scene is loaded, because content names
        // them by text and they must be known by then.
        RegisterGameComponents();
        RegisterCoreComponents();
    }
    void TearDown() override {
        Audio::Shutdown();
        SkinManager::Forget();
        Prefs::DeleteAll();
        GameController::ResetClassState();
        PlayerController::ResetClassState();
    }
    TempDir dir;
};

TEST_F(GameSceneTest, TheRoundStartsInTheSanctuaryAndLoadsARun) {
    const std::filesystem::path data = TW_TEST_DATA_DIR;
    Content content(data);
    ASSERT_TRUE(content.LoadProject());
    // The null backend runs the audio without a sound device, so the test also works on a machine
    // that has none.
    ASSERT_TRUE(Audio::Start({data, AudioOptions::Backend::Null}));
    Scene live("game");
    ASSERT_TRUE(content.LoadScene(live, "game"));
    // Each content problem becomes its own failure, even when LoadScene itself returned true.
    for (const auto& e : content.errors()) ADD_FAILURE() << e.ToString();
    // Nothing loads a run by itself: the game starts in the sanctuary.
    EXPECT_EQ(GameObject::Find("RunStarter"), nullptr);
    // One frame lets the components start. The instances and the start state below are checked
    // only after it.
    live.Frame(1.0f / 60.0f);

    ASSERT_NE(GameController::instance, nullptr);
    ASSERT_NE(PlayerController::instance, nullptr);
    ASSERT_NE(PlayerVars::instance, nullptr);
    EXPECT_EQ(GameController::currentState, GameStates::MAIN_MENU);
    GameController& game = *GameController::instance;
    PlayerController& roster = *PlayerController::instance;
    ASSERT_TRUE(game.sanctuary);
    ASSERT_TRUE(game.mainCamera);
    ASSERT_EQ(roster.Players.size(), 2u);
    ASSERT_TRUE(roster.Players[0] && roster.Players[1]);
    EXPECT_TRUE(game.sanctuary->activeSelf());
    EXPECT_FALSE(game.mainCamera->activeSelf());
    EXPECT_FALSE(roster.skinInfo.empty()) << "the shipped catalogue is read";
    EXPECT_GT(roster.runSpeed, 0.0f);

    std::string error;
    // The method is called by name with JSON arguments, as the binary's invoke command does. The
    // plain number 3 has to arrive as JUNGLE.
    ASSERT_TRUE(InvokeMethod(game.gameObject(), "GameController", "LoadGame", nlohmann::json::array({3}), &error))
        << error;
    EXPECT_EQ(GameController::currentState, GameStates::SOR);
    EXPECT_EQ(GameController::CurrentEnvironment, Environments::JUNGLE);
    EXPECT_FALSE(game.sanctuary->activeSelf());
    EXPECT_TRUE(game.mainCamera->activeSelf());
    EXPECT_TRUE(roster.Players[1]->activeSelf());

    // A round ends and the next one is prepared without a word in the log.
    const auto logStart = LogSystem::LastSeq();
    game.SetCoinParam(12);
    game.Die();
    // The frame after the death runs work put off until then, so its warnings are caught too.
    live.Frame(1.0f / 60.0f);
    EXPECT_EQ(GameController::currentState, GameStates::SOR);
    for (const auto& line : LogSystem::Since(logStart, LogLevel::Warning)) ADD_FAILURE() << line.text;
}

// Through the real binary, on the shipped game scene.
TEST_F(GameSceneTest, TheBinaryReportsTheRoundState) {
    // Each line of the script is one command and gets one answer in order: a[1] belongs to
    // LoadGame, a[2] to the wait and a[5] to the prefs query. Adding a command shifts the indexes
    // below.
    GameRun r = RunGame(dir, "--headless --seed 7 --data-dir " + (dir.path() / "save").string(),
                        R"({"cmd":"state"}
{"cmd":"invoke","object":"Round","method":"LoadGame","args":[2]}
{"cmd":"wait","frames":2}
{"cmd":"state"}
{"cmd":"invoke","object":"Round","method":"SetCoinParam","args":[35]}
{"cmd":"prefs","get":"Coins"}
{"cmd":"state"}
)");
    ASSERT_EQ(r.status, 0) << r.err;
    auto a = r.Answers();
    // This has to stop the test on a mismatch, since the lines below index the answers directly.
    ASSERT_EQ(a.size(), 7u) << r.out;
    EXPECT_EQ(a[0]["state"], "MAIN_MENU");
    EXPECT_EQ(a[0]["environment"], "NONE");
    EXPECT_EQ(a[0]["score"], 0);
    EXPECT_EQ(a[1]["ok"], true) << a[1].dump();
    EXPECT_EQ(a[3]["state"], "SOR");
    EXPECT_EQ(a[3]["environment"], "ARCTIC");
    // The amount is checked twice, as the stored preference and as the balance the round reports.
    EXPECT_EQ(a[5]["value"], 35);
    EXPECT_EQ(a[6]["coins"], 35);
}

}  // namespace
}  // namespace tw::test
