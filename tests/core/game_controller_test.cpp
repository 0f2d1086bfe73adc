// The round controller: start-up, states, coins, resets between rounds and the pre-round checks.
#include <gtest/gtest.h>

#include <chrono>

#include "core/check_point_reset.h"
#include "core/ui_pause.h"
#include "platform/content/content.h"
#include "platform/input/input.h"
#include "round_fixture.h"
#include "support/recorder.h"
#include "ui/enable_switch.h"

namespace tw::test {
namespace {

using GameControllerTest = RoundFixture;

// Start-up is driven by Build followed by one frame. The checks cover objects, static state, the
// fakes' counters, the reminder texts and input, so a change in what runs on the first frame shows
// up here first.
TEST_F(GameControllerTest, StartEntersTheSanctuaryWithTheRunWorldHidden) {
    Build([&] {
        // The four objects begin in the opposite state to the one checked below, so the checks
        // pass only if start-up switches each of them itself.
        sanctuary->SetActive(false);
        camera->SetActive(true);
        rescue.object->SetActive(true);
        runner.object->SetActive(true);
    });
    Frame();
    EXPECT_EQ(GameController::instance, game);
    EXPECT_EQ(GameController::currentState, GameStates::MAIN_MENU);
    EXPECT_TRUE(sanctuary->activeSelf());
    EXPECT_FALSE(camera->activeSelf());
    EXPECT_FALSE(rescue.object->activeSelf());
    EXPECT_FALSE(runner.object->activeSelf());
    EXPECT_EQ(sanctuaryHook.inits, 1);
    EXPECT_EQ(spawner.clears, 1);
    EXPECT_EQ(analytics.inits, 1);
    // Reminders left from an earlier exit are cancelled at start. The test asks for at least one
    // cancel and leaves the exact number open.
    EXPECT_GT(notes.cancels, 0);
    EXPECT_EQ(game->EnoughCoinsToUnlock, "coins!");
    EXPECT_EQ(game->ThreeDaysNoPlay, "fact!");
    EXPECT_FALSE(Input::multiTouchEnabled);
    EXPECT_NE(sanctuaryHook.lastExit, 0) << "an unset last exit becomes now";
}

TEST_F(GameControllerTest, StartCreditsTheIncomeOfTheHoursSinceTheLastExit) {
    // The last exit is stored in binary date form, five hours back. The credit is the time from
    // then to now, and the tolerance of 0.01 hours, 36 seconds, absorbs what passes between this
    // line and the frame.
    sanctuaryHook.lastExit = Clock::ToBinaryDate(Clock::Now() - std::chrono::hours(5));
    Build();
    Frame();
    ASSERT_EQ(sanctuaryHook.creditedHours.size(), 1u);
    EXPECT_NEAR(sanctuaryHook.creditedHours[0], 5.0, 0.01);
    // Rates are refreshed before the credit (a first start's free character refreshes them too).
    EXPECT_GE(sanctuaryHook.refreshes, 1);
}

TEST_F(GameControllerTest, ASecondControllerRemovesItselfAndLeavesTheFirst) {
    Build();
    Frame();
    GameObject* other = scene->CreateGameObject("Other");
    // The Ref reads as false once its object is destroyed, so it can be tested afterwards, where
    // the raw pointer could not be used.
    Ref<GameObject> otherRef = other;
    other->AddComponent<GameController>();
    // Removal is deferred until the scene flushes, so the check on otherRef has to come after this
    // call. The whole object goes, not just the extra component.
    scene->FlushDestroyed();
    EXPECT_EQ(GameController::instance, game);
    EXPECT_FALSE(otherRef);
}

TEST_F(GameControllerTest, CoinChangesAreStoredSoundedAndOnlyGainsCountForTheRound) {
    // A gain counts by its size, 990 to 1000 giving 10. A loss such as 10 to 4 and an unchanged
    // balance count as 0, so spending does not lower what the round has collected.
    const struct {
        int from, to, collected;
    } cases[] = {{10, 15, 5}, {10, 4, 0}, {10, 10, 0}, {990, 1000, 10}};
    Build();
    Frame();
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.from) + " -> " + std::to_string(c.to));
        // The starting balance goes in through the store and PreGameTasks, which loads it without
        // a sound or a count. Using SetCoinParam here would disturb both numbers measured below.
        StoredKeys::WriteInt(StoredKeys::Coins, c.from);
        game->PreGameTasks();
        roster->coinsCollectedThisRound = 0;
        const int coinsBefore = Played("Coin");
        game->SetCoinParam(c.to);
        EXPECT_EQ(game->CoinParam(), c.to);
        EXPECT_EQ(StoredKeys::ReadInt(StoredKeys::Coins), c.to);
        // One sound is expected in each case, including the loss and the change from 10 to 10.
        EXPECT_EQ(Played("Coin"), coinsBefore + 1);
        EXPECT_EQ(roster->coinsCollectedThisRound, c.collected);
        EXPECT_EQ(hud.coinLabels.back(), c.to);
        // The affordability switch is updated along with the balance. A balance equal to the
        // unlock cost already counts as enough.
        EXPECT_EQ(EnableSwitch::GetUpdateEvent(EnableSwitch::DataField::CanAffordBitbox).currentValue,
                  c.to >= game->unlockCost);
    }
}

TEST_F(GameControllerTest, PreGameTasksReadsTheStoredCoinsWithoutCountingThem) {
    Build();
    Frame();
    StoredKeys::WriteInt(StoredKeys::Coins, 250);
    const int coinsBefore = Played("Coin");
    game->PreGameTasks();
    EXPECT_EQ(game->CoinParam(), 250);
    EXPECT_EQ(roster->coinsCollectedThisRound, 0);
    EXPECT_EQ(Played("Coin"), coinsBefore);
}

TEST_F(GameControllerTest, LoadGameStartsARunInTheEnvironment) {
    Build();
    Frame();
    // Both counters are read after the first frame, because start-up may have moved them already.
    // Only the difference belongs to LoadGame.
    const int resetsBefore = runner.resets, initsBefore = spawner.inits;
    game->LoadGame(Environments::JUNGLE);
    EXPECT_EQ(GameController::currentState, GameStates::SOR);
    EXPECT_EQ(GameController::CurrentEnvironment, Environments::JUNGLE);
    EXPECT_FALSE(sanctuary->activeSelf());
    EXPECT_TRUE(camera->activeSelf());
    EXPECT_TRUE(runner.object->activeSelf());
    EXPECT_FALSE(rescue.object->activeSelf());
    EXPECT_EQ(runner.resets, resetsBefore + 1);
    EXPECT_EQ(spawner.inits, initsBefore + 1);
    EXPECT_TRUE(Audio::IsPlaying("Amb_Jungle"));
    EXPECT_FALSE(Audio::IsPlaying("Amb_Savannah"));
}

TEST_F(GameControllerTest, EachEnvironmentPlaysItsOwnAmbientBed) {
    // The challenge flag wins over the environment, so JUNGLE with the flag plays the cave bed.
    // Without the flag, NONE falls back to the savannah bed.
    const struct {
        Environments env;
        bool challenge;
        const char* playing;
    } cases[] = {{Environments::NONE, false, "Amb_Savannah"},
                 {Environments::SAVANNAH, false, "Amb_Savannah"},
                 {Environments::JUNGLE, false, "Amb_Jungle"},
                 {Environments::ARCTIC, false, "Amb_Arctic"},
                 {Environments::JUNGLE, true, "Amb_Cave"},
                 {Environments::NONE, true, "Amb_Cave"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.playing);
        GameController::StartAmbientAudio(c.env, c.challenge);
        // The cases run one after another without stopping the audio, so looking at all four beds
        // also proves that each call silences the bed started by the case before.
        for (const char* bed : {"Amb_Savannah", "Amb_Jungle", "Amb_Arctic", "Amb_Cave"})
            EXPECT_EQ(Audio::IsPlaying(bed), std::string(bed) == c.playing) << bed;
    }
}

TEST_F(GameControllerTest, DieGrantsExperienceUnlessTheDeathPauseHasRunOut) {
    // Experience is a tenth of the score with the half dropped: 425 gives 42. A round already in
    // EOR gives none, while PLAYING and SOR both give the full amount.
    const struct {
        GameStates state;
        int exp;
    } cases[] = {{GameStates::EOR, 0}, {GameStates::PLAYING, 42}, {GameStates::SOR, 42}};
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(StoredKeys::MemberName(c.state)));
        // Each case builds a new round, so the store and the static state of both controllers are
        // wiped first. Otherwise the round count and the experience would carry over and the fixed
        // values below would fail.
        Prefs::DeleteAll();
        GameController::ResetClassState();
        PlayerController::ResetClassState();
        panels.log.clear();
        Build();
        Frame();
        roster->SetScore(425);
        // The state is forced after the first frame, because start-up sets it to MAIN_MENU.
        GameController::currentState = c.state;
        game->Die();
        EXPECT_EQ(StoredKeys::ReadInt(StoredKeys::PlayerEXP("Achiles")), c.exp);
        EXPECT_EQ(StoredKeys::ReadInt(StoredKeys::RoundsPlayed), 1);
        EXPECT_EQ(GameController::currentState, GameStates::SOR);
        EXPECT_EQ(roster->score(), 0) << "the reset clears the run's score";
        ASSERT_FALSE(panels.log.empty());
        // The log was emptied before Build, so its first entry is the first panel change of this
        // case: from the end-of-round panel to Nav.
        EXPECT_EQ(panels.log.front(), "EOR>Nav");
    }
}

TEST_F(GameControllerTest, MilestoneRoundsSendTheirEvents) {
    // Die counts the round before it compares, so the stored number is one below the milestone: 19
    // becomes 20 and sends, while 20 becomes 21 and does not. The rounds that send here are 20,
    // 50, 100 and 200.
    const struct {
        int roundsBefore;
        bool milestone;
    } cases[] = {{19, true}, {20, false}, {49, true}, {99, true}, {199, true}, {200, false}, {0, false}};
    Build();
    Frame();
    for (const auto& c : cases) {
        const int round = c.roundsBefore + 1;
        SCOPED_TRACE(round);
        StoredKeys::WriteInt(StoredKeys::RoundsPlayed, c.roundsBefore);
        game->PreGameTasks();
        // Clearing after PreGameTasks leaves only what Die sends, since PreGameTasks can send
        // events of its own, as the rating panel does.
        analytics.events.clear();
        analytics.attribution.clear();
        game->Die();
        const auto names = analytics.Names();
        const bool sent = std::find(names.begin(), names.end(), "DeathMilstone:" + std::to_string(round)) != names.end();
        EXPECT_EQ(sent, c.milestone);
        if (c.milestone) {
            ASSERT_EQ(analytics.attribution.size(), 1u);
            // The attribution service gets the name and the round as two values, while the
            // analytics event joins them with a colon in its name.
            EXPECT_EQ(analytics.attribution[0], std::make_pair(std::string("DeathMilstone"), std::to_string(round)));
        } else {
            EXPECT_TRUE(analytics.attribution.empty());
        }
    }
}

TEST_F(GameControllerTest, RateMeShowsOncePerThresholdAndNeverInTheSanctuary) {
    Build();
    Frame();
    // The number of rounds equals the threshold, which is enough to show the panel. In the first
    // call below, only the MAIN_MENU state holds it back.
    StoredKeys::WriteInt(StoredKeys::RoundsPlayed, 5);
    StoredKeys::WriteInt(StoredKeys::RateMeResurfaceRounds, 5);

    GameController::currentState = GameStates::MAIN_MENU;
    game->PreGameTasks();
    EXPECT_EQ(rateMe.opened, 0);

    GameController::currentState = GameStates::SOR;
    game->PreGameTasks();
    EXPECT_EQ(rateMe.opened, 1);
    // Showing the panel moves the threshold on from the current 5 rounds by the remote interval,
    // which is why the repeated call below opens nothing.
    EXPECT_EQ(GameController::RateMeResurfaceRounds(), 5 + RemoteSettingsHook::kRoundsTilRateResurface);
    EXPECT_TRUE(StoredKeys::ReadFlag(StoredKeys::RateMeShown));
    ASSERT_FALSE(analytics.events.empty());
    EXPECT_EQ(analytics.events.back().first, "rate_me_panel");
    EXPECT_EQ(analytics.events.back().second["action"], "shown");

    game->PreGameTasks();
    EXPECT_EQ(rateMe.opened, 1) << "the threshold has moved on";

    // The rounds are raised to the new threshold, so the panel would be due again and only the
    // finished flag can stop it.
    StoredKeys::WriteInt(StoredKeys::RoundsPlayed, GameController::RateMeResurfaceRounds());
    StoredKeys::WriteFlag(StoredKeys::RateMeFlowFinished, true);
    game->PreGameTasks();
    EXPECT_EQ(rateMe.opened, 1) << "a finished flow never shows again";
}

TEST_F(GameControllerTest, AnAbsentThresholdIsTheRemoteRateRound) {
    // No round is built: the threshold is read through a static method, which falls back to the
    // remote value while nothing is stored.
    EXPECT_EQ(GameController::RateMeResurfaceRounds(), RemoteSettingsHook::kRateRoundShown);
}

TEST_F(GameControllerTest, FullResetInitialisesTheCourseAndResetsItOnlyAfterARun) {
    // NONE means no run has taken place, so there is no course to reset, yet the course is still
    // initialised once. Both real environments need the reset as well.
    const struct {
        Environments env;
        int resets;
    } cases[] = {{Environments::NONE, 0}, {Environments::SAVANNAH, 1}, {Environments::ARCTIC, 1}};
    Build();
    Frame();
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(StoredKeys::MemberName(c.env)));
        spawner.resets = spawner.inits = 0;
        GameController::CurrentEnvironment = c.env;
        GameController::CageSpawnedThisRound = true;
        const int turns = runner.turns;
        game->FullReset();
        EXPECT_EQ(spawner.resets, c.resets);
        EXPECT_EQ(spawner.inits, 1);
        EXPECT_FALSE(GameController::CageSpawnedThisRound);
        EXPECT_EQ(runner.turns, turns + 1);
        EXPECT_EQ(PlayerController::numCharacters, 1);
        EXPECT_FALSE(rescue.object->activeSelf());
    }
}

TEST_F(GameControllerTest, FullResetRestartsARescueInProgressWithoutARedraw) {
    Build();
    Frame();
    // The distinctive x of 7 shows that the rescue is placed where the runner stands when the
    // reset comes.
    runner.position = {7, 2, 0};
    sanctuaryHook.rescuing = true;
    game->FullReset();
    EXPECT_FALSE(sanctuaryHook.rescuing);
    ASSERT_EQ(sanctuaryHook.spawned.size(), 1u);
    EXPECT_FLOAT_EQ(sanctuaryHook.spawned[0].first.x, 7.0f);
    EXPECT_FALSE(sanctuaryHook.spawned[0].second);
    EXPECT_EQ(sanctuaryHook.rescuesStarted, 1);
}

TEST_F(GameControllerTest, UnlockTakesARandomLockedCharacterOfTheEnvironment) {
    Build();
    Frame();
    // Exactly one jungle character is locked, so the random pick can only be index 3. Another
    // locked one in the fixture would make the checks below depend on chance.
    ASSERT_EQ(roster->jungleChars, std::vector<int>{3});
    game->Unlock(Environments::JUNGLE);
    EXPECT_TRUE(roster->jungleChars.empty());
    EXPECT_TRUE(roster->skinInfo[3].IsUnlocked());
    EXPECT_EQ(sanctuaryHook.rewards, std::vector<int>{3});
    EXPECT_NE(StoredKeys::ReadString(StoredKeys::Players).find("Monkey"), std::string::npos);

    game->Unlock(Environments::JUNGLE);  // nothing left there
    EXPECT_EQ(sanctuaryHook.rewards, std::vector<int>{3});
}

TEST_F(GameControllerTest, PauseTogglesAtTheEndOfTheFrameAndStopsSlowMotion) {
    Build();
    Frame();
    // A slow-motion scale is set first to show that resuming goes to 1 and does not bring 0.2
    // back.
    Time::timeScale = 0.2f;
    game->Pause();
    EXPECT_FLOAT_EQ(Time::timeScale, 0.2f) << "not before the frame ends";
    Frame();
    EXPECT_FLOAT_EQ(Time::timeScale, 0.0f);
    EXPECT_TRUE(GameController::PAUSE);
    game->Pause();
    Frame();
    EXPECT_FLOAT_EQ(Time::timeScale, 1.0f);
    EXPECT_FALSE(GameController::PAUSE);
}

TEST_F(GameControllerTest, ConsumedInputLastsUntilTheFrameEnds) {
    Build();
    Frame();
    bool seenInLateUpdate = false;
    GameObject* reader = scene->CreateGameObject("Reader");
    auto* r = reader->AddComponent<Recorder>();
    // The flag is raised in Update and read in LateUpdate of the same frame, so the reset has to
    // come after LateUpdate for both checks to hold.
    r->onUpdate = [](Recorder&) { GameController::InputConsumed = true; };
    struct Late : Behaviour {
        bool* seen = nullptr;
        void LateUpdate() override { *seen = GameController::InputConsumed; }
    };
    reader->AddComponent<Late>()->seen = &seenInLateUpdate;
    Frame();
    EXPECT_TRUE(seenInLateUpdate);
    EXPECT_FALSE(GameController::InputConsumed);
}

TEST_F(GameControllerTest, QuittingSchedulesBothReminders) {
    // The coin reminder waits until the income is full, but at least one hour, so 0.25 becomes 1.
    // An infinite wait becomes 48 hours.
    const struct {
        double hoursUntilMaxed, expectedHours;
    } cases[] = {{3.0, 3.0}, {0.25, 1.0}, {std::numeric_limits<double>::infinity(), 48.0}};
    Build();
    Frame();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.hoursUntilMaxed);
        notes.scheduled.clear();
        sanctuaryHook.hoursUntilMaxed = c.hoursUntilMaxed;
        // Zero marks the exit time as unset, so the check after the quit proves that this call
        // wrote it.
        sanctuaryHook.lastExit = 0;
        game->OnApplicationQuit();
        EXPECT_NE(sanctuaryHook.lastExit, 0);
        ASSERT_EQ(notes.scheduled.size(), 2u);
        EXPECT_DOUBLE_EQ(notes.scheduled[0].delay, c.expectedHours * 3600.0);
        EXPECT_EQ(notes.scheduled[0].body, "coins!");
        // Delays are in seconds, 48 hours being 172800. This second reminder keeps its delay
        // whatever the income does.
        EXPECT_DOUBLE_EQ(notes.scheduled[1].delay, 48 * 3600.0);
        EXPECT_EQ(notes.scheduled[1].body, "fact!");
        EXPECT_EQ(notes.scheduled[1].title, "Tumblewick");
        EXPECT_EQ(notes.scheduled[1].sound, "");
    }
}

TEST_F(GameControllerTest, PausePanelButtons) {
    Build();
    Frame();
    GameObject* pausePanel = scene->CreateGameObject("Pause");
    auto* pause = pausePanel->AddComponent<UIPause>();
    Time::timeScale = 0.0f;
    pause->Continue();
    EXPECT_FLOAT_EQ(Time::timeScale, 1.0f);
    EXPECT_EQ(panels.log.back(), "Pause>HUD");

    game->LoadGame(Environments::SAVANNAH);
    GameController::currentState = GameStates::PLAYING;
    Time::timeScale = 0.0f;
    pause->Quit();
    // Leaving from the pause panel counts as a played round, just as a death does.
    EXPECT_EQ(StoredKeys::ReadInt(StoredKeys::RoundsPlayed), 1);
    EXPECT_TRUE(sanctuary->activeSelf());
    EXPECT_EQ(panels.log.back(), "Pause>MainMenu");
    EXPECT_FLOAT_EQ(Time::timeScale, 1.0f);
}

TEST_F(GameControllerTest, AChallengeLevelIsBuiltFromItsTemplateAndUsesTheChallengeReset) {
    TempDir content;
    std::filesystem::create_directories(content.path() / "content");
    std::filesystem::copy_file(std::filesystem::path(TW_TEST_DATA_DIR) / "content" / "project.json",
                               content.path() / "content" / "project.json");
    // A template holding nothing but a name is enough, as the test only looks for an object called
    // LavaLevel1 in the scene.
    content.Write("content/templates/LavaLevel1.json", R"({"name": "LavaLevel1"})");
    Content loaded(content.path());
    ASSERT_TRUE(loaded.LoadProject());
    Build();
    Frame();

    // The unknown name is tried first, while no level is running, so the flag staying down can
    // only mean that the start was refused. The error must name the level.
    game->StartChallengeLevel("NoSuchLevel");
    EXPECT_FALSE(game->inChallengeLevel);
    const auto errors = LogSystem::Since(logStart, LogLevel::Error);
    ASSERT_FALSE(errors.empty());
    EXPECT_NE(errors.back().text.find("NoSuchLevel"), std::string::npos);

    game->StartChallengeLevel("LavaLevel1");
    EXPECT_TRUE(game->inChallengeLevel);
    EXPECT_NE(scene->Find("LavaLevel1"), nullptr);
    EXPECT_TRUE(Audio::IsPlaying("Amb_Cave"));
    EXPECT_FALSE(sanctuary->activeSelf());

    // The counter is zeroed once and read twice: still 0 after the death, then 1 after leaving the
    // mode, when the course is initialised again.
    spawner.inits = 0;
    game->Die();
    EXPECT_EQ(spawner.inits, 0) << "a challenge round restarts the level, not the course";
    EXPECT_TRUE(Audio::IsPlaying("Amb_Cave"));
    game->QuitChallengeMode();
    EXPECT_FALSE(game->inChallengeLevel);
    EXPECT_EQ(spawner.inits, 1);
}

TEST_F(GameControllerTest, CheckPointResetClearsTheStoredCheckpoint) {
    StoredKeys::WriteInt(StoredKeys::CheckPoint, 4);
    Build();
    scene->CreateGameObject("Reset")->AddComponent<CheckPointReset>()->ResetCheckpoints();
    EXPECT_EQ(StoredKeys::ReadInt(StoredKeys::CheckPoint), 0);
    // The key stays in the store with the value 0 and is not deleted.
    EXPECT_TRUE(Prefs::HasKey("CheckPoint"));
}

}  // namespace
}  // namespace tw::test
