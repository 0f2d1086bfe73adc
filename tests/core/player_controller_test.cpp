// The roster: the catalogue at start, slots, score and high score, deaths and the run.
#include <gtest/gtest.h>

#include "core/get_high_score.h"
#include "core/player_vars.h"
#include "core/roster_progression_hooks.h"
#include "platform/gui/text_label.h"
#include "platform/scene/invoke.h"
#include "platform/scene/time.h"
#include "platform/store/prefs.h"
#include "platform/store/settings_store.h"
#include "round_fixture.h"
#include "support/temp_dir.h"
#include "util/stored_keys.h"

namespace tw::test {
namespace {

using PlayerControllerTest = RoundFixture;

// Ten points for each whole unit of the furthest x: 12.9 counts as 12 and gives 120. The rows
// share one roster, so their order matters: 5.0 still expects 120 because 12.9 came before it, and
// -40 keeps the 130 of 13.0.
TEST_F(PlayerControllerTest, TheScoreIsTheFurthestWholeDistanceReached) {
    const struct {
        float x;
        int score;
    } walk[] = {{-0.5f, 0}, {0.99f, 0}, {12.9f, 120}, {5.0f, 120}, {13.0f, 130}, {-40.0f, 130}};
    Build();
    Frame();
    for (const auto& step : walk) {
        SCOPED_TRACE(step.x);
        runner.position.x = step.x;
        roster->UpdateScore();
        EXPECT_EQ(roster->score(), step.score);
        EXPECT_EQ(hud.scores.back(), step.score);
    }
}

TEST_F(PlayerControllerTest, OnlyAScoreAboveTheStoredHighScoreBeatsIt) {
    const struct {
        int stored, score;
        bool beaten;
        // The comparison is strict: 500 against a stored 500 beats nothing, and neither does a
        // score of 0 against a stored 0.
        int storedAfter;
    } cases[] = {{500, 500, false, 500}, {500, 501, true, 501}, {500, 20, false, 500}, {0, 0, false, 0}};
    Build();
    Frame();
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.stored) + " vs " + std::to_string(c.score));
        StoredKeys::WriteInt(StoredKeys::HighScore, c.stored);
        // The row with 501 leaves the flag set, and the row after it expects false, so each row
        // clears it first.
        roster->highScoreBeaten = false;
        roster->SetScore(c.score);
        EXPECT_EQ(roster->highScoreBeaten, c.beaten);
        EXPECT_EQ(StoredKeys::ReadInt(StoredKeys::HighScore), c.storedAfter);
    }
}

// A best rising every frame is saved once at first and then every few seconds, not on every
// frame; what a crash would leave is at most that old, and the round's end saves the rest.
TEST_F(PlayerControllerTest, ARisingHighScoreIsSavedEveryFewSecondsNotEveryFrame) {
    // Declared before the stores so that it is destroyed after them, while their file is no longer
    // in use.
    TempDir dir;
    const auto file = dir.path() / "prefs.db";
    SettingsStore store(file);
    // From here the stored keys go to this local store. It is set before Build, so that what the
    // roster reads and writes from its start on goes to the same file.
    Prefs::Use(&store);
    Build();
    Frame();
    StoredKeys::WriteInt(StoredKeys::HighScore, 0);
    ASSERT_TRUE(store.Save());
    // The starting value is saved and checkpointed first, so that the pages counted after the loop
    // come from the loop's own saves.
    ASSERT_TRUE(store.Checkpoint());
    constexpr int kFrames = 60 * 12;  // twelve seconds, a new best each frame
    for (int f = 1; f <= kFrames; ++f) {
        // One unit further each frame is ten points more, so every UpdateScore sets a new best and
        // the last one is 720 * 10 = 7200.
        runner.position.x = static_cast<float>(f);
        roster->UpdateScore();
        Frame();
    }
    // A commit per frame would have left hundreds of pages in the log.
    EXPECT_LT(store.WalPages(), 20);
    {
        // A second store on the same file sees only what has been committed, not what the first
        // still holds in memory. The block closes it before the final save.
        SettingsStore other(file);  // what a crash now would find
        const int saved = other.GetInt(StoredKeys::HighScore.name);
        // The saved best may be as old as the save interval plus one second of slack. An interval
        // of 5 seconds, for example, would allow (720 - 300 - 60) * 10 = 3600 or more.
        EXPECT_GE(saved, (kFrames - 60 * static_cast<int>(PlayerController::kRisingHighScoreSaveSeconds) - 60) * 10);
        // The strict bound shows that the newest best is still unsaved, which is what gives
        // SaveScore something to do below. An interval that made a save fall on the last frame
        // would fail here.
        EXPECT_LT(saved, kFrames * 10);
    }
    roster->SaveScore();
    SettingsStore after(file);
    EXPECT_EQ(after.GetInt(StoredKeys::HighScore.name), kFrames * 10);
    // The store is a local of this test; left installed, Prefs would keep a pointer to a destroyed
    // object.
    Prefs::Use(nullptr);
}

TEST_F(PlayerControllerTest, SavingABeatenScoreReportsItAndUnlocksTheDistanceAchievements) {
    const struct {
        int score;
        std::vector<int> achievements;
    } cases[] = {{1500, {}}, {1501, {1}}, {3000, {1}}, {3001, {1, 2}}};
    Build();
    Frame();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.score);
        // Without this the best stored by the row before would stay. Clearing it makes each row a
        // beaten high score, whatever the order of the rows.
        Prefs::DeleteAll();
        analytics.reported.clear();
        analytics.achievements.clear();
        roster->SetScore(c.score);
        roster->coinsCollectedThisRound = 3;
        roster->foodCollectedThisRound = 2;
        roster->SaveScore();
        EXPECT_EQ(analytics.reported, std::vector<int>{c.score});
        EXPECT_EQ(analytics.achievements, c.achievements);
        EXPECT_EQ(roster->coinsCollectedThisRound, 0);
        EXPECT_EQ(roster->foodCollectedThisRound, 0);
        // SaveScore clears the flag along with the takings, so a later save does not report the
        // same best again.
        EXPECT_FALSE(roster->highScoreBeaten);
    }
    // Not beaten: nothing reported, the takings are still cleared.
    analytics.reported.clear();
    roster->coinsCollectedThisRound = 3;
    // The last row left 3001 stored, so 10 does not beat it.
    roster->SetScore(10);
    roster->SaveScore();
    EXPECT_TRUE(analytics.reported.empty());
    EXPECT_EQ(roster->coinsCollectedThisRound, 0);
}

TEST_F(PlayerControllerTest, TheFirstStartWearsTheLastInitiallyOwnedCharacterOnBothSlots) {
    // The callback changes the catalogue before the roster starts and picks its characters.
    // Character 0 is owned from the start as well, so there are two candidates and the later one
    // has to win.
    Build([&] { roster->skinInfo[3].initiallyUnlocked = true; });  // Monkey: the last one in order
    Frame();
    EXPECT_EQ(PlayerController::currentSkin1, 3);
    EXPECT_EQ(PlayerController::currentSkin2, 3);
    EXPECT_EQ(StoredKeys::ReadInt(StoredKeys::LastCharacter1), 3);
    EXPECT_EQ(StoredKeys::ReadInt(StoredKeys::LastCharacter2), 3);
    // One entry in each list: the start dresses each body once and does not put on another
    // character first.
    EXPECT_EQ(rescue.skins, std::vector<int>{3});
    EXPECT_EQ(runner.skins, std::vector<int>{3});
    // The first start clears its own flag, so the next one takes the path that reads the stored
    // slots.
    EXPECT_FALSE(PlayerController::FirstPlay());
    EXPECT_TRUE(roster->skinInfo[0].IsUnlocked());
    EXPECT_TRUE(roster->skinInfo[3].IsUnlocked());
}

TEST_F(PlayerControllerTest, ALaterStartWearsTheStoredFirstSlotOnBothSlots) {
    // Stored before Build, because the flag decides at the start whether the slots are read or
    // chosen afresh.
    StoredKeys::WriteFlag(StoredKeys::FirstPlay, false);
    StoredKeys::WriteInt(StoredKeys::LastCharacter1, 4);
    // Differs from the first slot on purpose: the start has to overwrite it with 4, not only
    // ignore it.
    StoredKeys::WriteInt(StoredKeys::LastCharacter2, 1);
    // Experience is stored by name. Seal has index 4, so reading 120 back shows that the roster
    // loaded the worn character's value.
    StoredKeys::WriteInt(StoredKeys::PlayerEXP("Seal"), 120);
    Build();
    Frame();
    EXPECT_EQ(PlayerController::currentSkin1, 4);
    EXPECT_EQ(PlayerController::currentSkin2, 4);
    EXPECT_EQ(StoredKeys::ReadInt(StoredKeys::LastCharacter2), 4);
    EXPECT_EQ(roster->GetCurrentExp(), 120);
}

TEST_F(PlayerControllerTest, HiddenCharactersLeaveTheCatalogueAndTheRestAreNumberedInOrder) {
    Build([&] {
        roster->skinInfo.insert(roster->skinInfo.begin(),
                                Skin("Ghost", Environments::SAVANNAH, RarityLevel::HIDDEN));
        // Moves the last entry to the front, which gives Seal, Ghost, Achiles, Zebra, Lion,
        // Monkey. Seal must still come out last, so the order of the result does not simply follow
        // the file.
        std::rotate(roster->skinInfo.begin(), roster->skinInfo.end() - 1, roster->skinInfo.end());  // Seal first in the file
    });
    ASSERT_EQ(roster->skinInfo.size(), 5u);
    const char* order[] = {"Achiles", "Zebra", "Lion", "Monkey", "Seal"};
    for (int i = 0; i < 5; ++i) {
        EXPECT_EQ(roster->skinInfo[static_cast<size_t>(i)].name, order[i]);
        // Index must match the position after Ghost is dropped: a gap would make stored slots and
        // the pool ids point at the wrong character.
        EXPECT_EQ(roster->skinInfo[static_cast<size_t>(i)].Index(), i);
    }
    EXPECT_EQ(roster->GetSkinBySkinName("Ghost"), nullptr);
}

TEST_F(PlayerControllerTest, LockedCharactersAreSortedByRarityAndHome) {
    Build();
    Frame();
    // The pools hold indices into skinInfo of characters not yet owned. Index 0 is owned, so it is
    // in none of them, and each other index appears once by rarity and once by home.
    EXPECT_EQ(roster->commons, (std::vector<int>{1, 4}));
    EXPECT_EQ(roster->rares, std::vector<int>{3});
    EXPECT_EQ(roster->epics, std::vector<int>{2});
    EXPECT_TRUE(roster->uncommons.empty());
    EXPECT_EQ(roster->savannahChars, (std::vector<int>{1, 2}));
    EXPECT_EQ(roster->jungleChars, std::vector<int>{3});
    EXPECT_EQ(roster->arcticChars, std::vector<int>{4});
    // The total counts owned characters too: the two locked ones in savannahChars plus the owned
    // one make 3.
    EXPECT_EQ(roster->GetTotalCharacters(Environments::SAVANNAH), 3);
    EXPECT_EQ(roster->GetUnlockedCharacters(Environments::SAVANNAH), 1);
    EXPECT_EQ(roster->GetUnlockedCharacters(Environments::JUNGLE), 0);
    EXPECT_EQ(roster->GetTotalCharacters(Environments::NONE), 0);
    EXPECT_EQ(roster->NumCollectedChars(), 1);

    // With 1, 2 and 3 gone only 4 is left, in commons. The answer changes when that last id leaves
    // the rarity pools, though the home lists still hold entries.
    for (int id : {1, 2, 3}) roster->RemoveCharacterFromUnlockables(id);
    EXPECT_FALSE(roster->AllCharactersUnlocked());
    roster->RemoveCharacterFromUnlockables(4);
    EXPECT_TRUE(roster->AllCharactersUnlocked());
    EXPECT_EQ(roster->jungleChars, std::vector<int>{3}) << "the home lists stay as they are";
}

TEST_F(PlayerControllerTest, NameLookups) {
    Build([&] { roster->skinInfo[1].name = "Zebra, Plains"; });
    Frame();
    // This lookup matches the name without its comma and space, while GetSkinBySkinName needs the
    // exact text. Both return a pointer to the catalogue's own entry, or null when nothing
    // matches.
    EXPECT_EQ(roster->GetSkinByName("ZebraPlains"), &roster->skinInfo[1]);
    EXPECT_EQ(roster->GetSkinBySkinName("ZebraPlains"), nullptr);
    EXPECT_EQ(roster->GetSkinBySkinName("Zebra, Plains"), &roster->skinInfo[1]);
    EXPECT_EQ(roster->GetSkinByName("Nobody"), nullptr);
}

TEST_F(PlayerControllerTest, KillingTwiceInAFrameKillsTheBodiesOnceAndReportsTwice) {
    Build();
    Frame();
    game->LoadGame(Environments::JUNGLE);
    GameController::currentState = GameStates::PLAYING;
    runner.character = "Monkey";
    runner.age = 2;
    spawner.nearest = "Kit_Jungle_3";
    sanctuaryHook.rescuing = true;
    roster->SetScore(370);
    roster->coinsCollectedThisRound = 12;
    roster->foodCollectedThisRound = 4;
    panels.log.clear();
    // Counted before the deaths, because loading the game or earlier steps may have played sounds;
    // only the difference matters.
    const int deathSounds = Played("Jungle_Death");

    roster->KillBothPlayers("Killed By Croc");
    // No frame runs between the two calls. The bodies have to ignore the second one, while the
    // panels and the level_end event go through it again.
    roster->KillBothPlayers("Killed By Croc");

    EXPECT_EQ(runner.deaths, 1);
    EXPECT_EQ(rescue.deaths, 1);
    EXPECT_EQ(Played("Jungle_Death"), deathSounds) << "the bodies play the death sounds, the roster none";
    EXPECT_EQ(panels.log, (std::vector<std::string>{"HUD-", "EOR+", "HUD-", "EOR+"}));
    EXPECT_EQ(eor.offers, (std::vector<bool>{true, false})) << "the rescue flag is handed over, then cleared";
    EXPECT_FALSE(sanctuaryHook.rescuing);
    std::vector<nlohmann::ordered_json> ends;
    for (auto& [name, params] : analytics.events)
        if (name == "level_end") ends.push_back(params);
    ASSERT_EQ(ends.size(), 2u);
    // Only the first report is checked in detail, as it belongs to the death that found the
    // round's values still in place.
    const auto& p = ends[0];
    EXPECT_EQ(p["name"], "Monkey");
    EXPECT_EQ(p["habitat"], "JUNGLE");
    EXPECT_EQ(p["characterlevel"], 2);
    EXPECT_EQ(p["coins_collected"], 12);
    EXPECT_EQ(p["exp_collected"], 4);
    // Only the type is checked, since the value depends on how long the round has run.
    EXPECT_TRUE(p["time_played"].is_number_float());
    EXPECT_EQ(p["kitname"], "Kit_Jungle_3");
    EXPECT_EQ(p["distance"], 370);
    EXPECT_EQ(p["cause_of_death"], "Killed By Croc");
    const auto lines = LogSystem::Since(logStart, LogLevel::Log);
    EXPECT_TRUE(std::any_of(lines.begin(), lines.end(), [](auto& l) { return l.text == "Death: Killed By Croc"; }));
}

TEST_F(PlayerControllerTest, TheGroundedBodyRunsOnlyWhilePlaying) {
    // The first row meets all the conditions: playing, grounded and no rescue pause. Each later
    // row breaks exactly one, so a failure names the condition that was missed.
    const struct {
        GameStates state;
        bool grounded, rescuePause, runs;
    } cases[] = {{GameStates::PLAYING, true, false, true},
                 {GameStates::PLAYING, false, false, false},
                 {GameStates::PLAYING, true, true, false},
                 {GameStates::SOR, true, false, false},
                 {GameStates::EOR, true, false, false}};
    Build();
    Frame();
    roster->runSpeed = 5.0f;
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(StoredKeys::MemberName(c.state)) + (c.grounded ? " grounded" : " airborne") +
                     (c.rescuePause ? " paused" : ""));
        GameController::currentState = c.state;
        runner.grounded = c.grounded;
        // Static, so each row writes it; the rows after the paused one set it back to false.
        PlayerController::RescuePause = c.rescuePause;
        runner.position = {1.0f, 2.0f, 0.0f};
        runner.moves.clear();
        // Called directly instead of through a frame, so that exactly one step runs and at most
        // one move is recorded.
        roster->FixedUpdate();
        if (c.runs) {
            ASSERT_EQ(runner.moves.size(), 1u);
            // One step moves the body by the run speed times the fixed step: with a step of 0.02
            // s, from 1.0 to 1.1. The height is passed on unchanged.
            EXPECT_FLOAT_EQ(runner.moves[0].x, 1.0f + 5.0f * Time::fixedDeltaTime);
            EXPECT_FLOAT_EQ(runner.moves[0].y, 2.0f);
        } else {
            EXPECT_TRUE(runner.moves.empty());
        }
    }
}

TEST_F(PlayerControllerTest, ExperienceGrowsByATenthOfTheScore) {
    StoredKeys::WriteInt(StoredKeys::PlayerEXP("Achiles"), 30);
    Build();
    Frame();
    ASSERT_EQ(roster->GetCurrentExp(), 30);
    // A tenth of 259 is 25 with the remainder dropped, and 30 + 25 = 55.
    roster->SetScore(259);
    roster->UpdateEXP(false);
    EXPECT_EQ(roster->GetCurrentExp(), 55);
    EXPECT_EQ(StoredKeys::ReadInt(StoredKeys::PlayerEXP("Achiles")), 55);
}

TEST_F(PlayerControllerTest, ASecondRosterDoesNotReplaceTheFirst) {
    Build();
    Frame();
    scene->CreateGameObject("Other")->AddComponent<PlayerController>();
    EXPECT_EQ(PlayerController::instance, roster);
}

TEST_F(PlayerControllerTest, PlayerVarsHandsItsTuningToTheBodies) {
    Build();
    // Created suspended so that the component does not start before its values are set.
    // FinishConstruction lets it start, and it then copies them into the static bodyTuning that
    // the bodies read.
    GameObject* holder = scene->CreateSuspended("Tuning");
    auto* vars = holder->AddComponent<PlayerVars>();
    vars->gravityModifier = 2.5f;
    vars->JumpTime = 0.7f;
    vars->quickSandPullSpeed = 9.0f;
    scene->FinishConstruction(holder);
    Frame();
    EXPECT_EQ(PlayerVars::instance, vars);
    EXPECT_FLOAT_EQ(PlayerVars::bodyTuning.gravityModifier, 2.5f);
    EXPECT_FLOAT_EQ(PlayerVars::bodyTuning.JumpTime, 0.7f);
    EXPECT_FLOAT_EQ(PlayerVars::bodyTuning.quickSandPullSpeed, 9.0f);
    scene->CreateGameObject("Second")->AddComponent<PlayerVars>();
    EXPECT_EQ(PlayerVars::instance, vars);
}

TEST_F(PlayerControllerTest, TheHighScoreLabelShowsTheStoredValueWhenShown) {
    Build();
    GameObject* label = scene->CreateGameObject("HighScore");
    // Kept inactive while the component is added and the score written, so the text can only come
    // from the read made when the label is shown.
    label->SetActive(false);
    auto* text = label->AddComponent<Text>();
    label->AddComponent<GetHighScore>();
    StoredKeys::WriteInt(StoredKeys::HighScore, 840);
    label->SetActive(true);
    EXPECT_EQ(text->text, "840");
}

TEST_F(PlayerControllerTest, TheCatalogueSeesTheRosterAndTheBalanceThroughItsHooks) {
    // Installed before Build, so that the catalogue reaches this roster and game through the hooks
    // from the start. The pointer is global, which is why the last line of the test takes it out
    // again.
    ProgressionHooks::Install(&RosterProgressionHooks::Shared());
    Build([&] { roster->wallJumpHeightsPerAge = {2.0f, 3.0f, 4.0f}; });
    Frame();
    auto& hooks = ProgressionHooks::Current();
    EXPECT_EQ(hooks.Catalogue(), &roster->skinInfo);
    // The height is looked up by the character's age: age 0 takes the first entry, 2.0, and age 2
    // the third, 4.0.
    EXPECT_FLOAT_EQ(roster->skinInfo[1].WallJumpHeight(), 2.0f);
    roster->skinInfo[1].SetCurrentAge(2);
    EXPECT_FLOAT_EQ(roster->skinInfo[1].WallJumpHeight(), 4.0f);

    // Lion was the only entry in epics. The unlock is made on SkinManager, so the emptied pool and
    // the event show that it reached the roster through the hooks.
    SkinManager::UnlockChar("Lion");
    EXPECT_TRUE(roster->epics.empty()) << "a newly owned character leaves the lockable pools";
    ASSERT_FALSE(analytics.events.empty());
    EXPECT_EQ(analytics.events.back().first, "character_collected");
    EXPECT_EQ(analytics.events.back().second["name"], "Lion");

    hooks.SetCoins(77);
    EXPECT_EQ(game->CoinParam(), 77);
    EXPECT_EQ(StoredKeys::ReadInt(StoredKeys::Coins), 77);
    EXPECT_EQ(hooks.Coins(), 77);
    ProgressionHooks::Install(nullptr);
}

TEST_F(PlayerControllerTest, TogglingTheSecondCharacterShowsTheRescueBodyBesideTheRunner) {
    Build();
    Frame();
    runner.position = {4, 1, 0};
    // The start may already have given the runner turns, so the test compares with this count.
    const int turns = runner.turns;
    PlayerController::ToggleSecondCharacter();
    EXPECT_EQ(PlayerController::numCharacters, 2);
    EXPECT_TRUE(rescue.object->activeSelf());
    EXPECT_FLOAT_EQ(rescue.object->transform()->position().x, 4.0f);
    EXPECT_TRUE(rescue.trail);
    EXPECT_EQ(runner.turns, turns + 1);

    const Vector3 at{9, 3, 0};
    // A given position replaces the runner's. It is applied even though this second toggle hides
    // the body, so the body moves to 9 and does not stay at 4.
    PlayerController::ToggleSecondCharacter(&at);
    EXPECT_EQ(PlayerController::numCharacters, 1);
    EXPECT_FALSE(rescue.object->activeSelf());
    EXPECT_FLOAT_EQ(rescue.object->transform()->position().x, 9.0f);
    EXPECT_FALSE(rescue.trail);
}

TEST_F(PlayerControllerTest, SwitchingHandsTheTurnToTheOtherBody) {
    Build();
    Frame();
    GameObject* cage = scene->CreateGameObject("Cage");
    cage->transform()->SetPosition({20, 5, 0});
    // The rescue body becomes a child of the cage and is kinematic, so it stays with the cage
    // until the switch frees it.
    PlayerController::SpawnSecondCharacter(cage);
    EXPECT_TRUE(rescue.object->activeSelf());
    EXPECT_TRUE(rescue.kinematic);
    EXPECT_EQ(rescue.object->transform()->parent(), cage->transform());
    EXPECT_FLOAT_EQ(rescue.object->transform()->position().x, 20.0f);

    PlayerController::SwitchCharacters();  // the runner holds the turn in this fixture
    EXPECT_TRUE(runner.kinematic);
    EXPECT_FALSE(rescue.kinematic);
    // The parent has to be cleared as well as the kinematic flag, or the cage's transform would
    // still carry the body.
    EXPECT_EQ(rescue.object->transform()->parent(), nullptr);
    EXPECT_EQ(rescue.turns, 1);
    // Switching changes who plays, not how many: the count stays at one.
    EXPECT_EQ(PlayerController::numCharacters, 1);
}

TEST_F(PlayerControllerTest, ARescueBoughtWithAnAdvertUnlocksTheRunnersCharacter) {
    Build();
    Frame();
    // The name comes from the runner's body, not from the worn slot, which is still character 0
    // here. Seal is index 4, so commons goes from {1, 4} to {1}.
    runner.character = "Seal";
    roster->Rescue();
    EXPECT_TRUE(roster->skinInfo[4].IsUnlocked());
    EXPECT_EQ(roster->commons, std::vector<int>{1}) << "Seal left the lockable pools";
    EXPECT_EQ(analytics.Names().back(), "AdSource:RetryRescue");
}

TEST_F(PlayerControllerTest, OperationsCalledByNameRefuseWhatTheyCannotUse) {
    // Makes the start store 3 in both slots, so that a slot reset to 0 by a refused call would
    // show in the checks below.
    Build([&] { roster->skinInfo[3].initiallyUnlocked = true; });
    Frame();
    const struct {
        const char* method;
        // The arguments in order, as a JSON array.
        nlohmann::json args;
        const char* says;
    } cases[] = {
        {"SetSkin", {true, 99999}, "no character at index 99999"},
        {"SetSkin", {false, -5}, "no character at index -5"},
        {"SetTimeScale", {-1.0}, "the time scale is from 0 to 100"},
        {"SetTimeScale", {1e30}, "the time scale is from 0 to 100"},
        {"SetGravityMod", {"heavy"}, "'heavy' is not a number"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.method + std::string(" ") + c.args.dump());
        std::string error;
        EXPECT_FALSE(InvokeMethod(roster->gameObject(), "PlayerController", c.method, c.args, &error));
        EXPECT_NE(error.find(c.says), std::string::npos) << error;
    }
    EXPECT_EQ(StoredKeys::ReadInt(StoredKeys::LastCharacter1), 3) << "nothing stored";
    EXPECT_EQ(StoredKeys::ReadInt(StoredKeys::LastCharacter2), 3);
    EXPECT_FLOAT_EQ(Time::timeScale, 1.0f);
    std::string error;
    // The same method with a valid index goes through, which shows that the calls above were
    // refused for their values and not for the name or the number of arguments.
    EXPECT_TRUE(InvokeMethod(roster->gameObject(), "PlayerController", "SetSkin", {true, 1}, &error)) << error;
    EXPECT_EQ(StoredKeys::ReadInt(StoredKeys::LastCharacter1), 1);
}

TEST_F(PlayerControllerTest, TheGravityModifierAcceptsOnlyNumbers) {
    Build();
    Frame();
    float set = 0.0f;
    // The hook is static and captures a local by reference, so it is cleared before the test ends.
    PlayerBodyHook::SetGravityModifier = [&](float g) { set = g; };
    roster->SetGravityModText("2.5");
    EXPECT_FLOAT_EQ(set, 2.5f);
    // Text that is not a number leaves the last value in place; falling back to 0 would show here
    // as a change from 2.5.
    roster->SetGravityModText("heavy");
    EXPECT_FLOAT_EQ(set, 2.5f);
    PlayerBodyHook::SetGravityModifier = nullptr;
}

}  // namespace
}  // namespace tw::test
