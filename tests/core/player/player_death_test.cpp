// Deaths of the player body: the death collider, the death pause that ends the round, the white
// flash, and what a death and the following reset do to the body.
#include <gtest/gtest.h>

#include "core/player/player_fixture.h"

namespace tw::test {
namespace {

using States = PlayerObject::PlayerStates;

class PlayerDeathTest : public PlayerFixture {
protected:
    void KillDuringPlay() {
        GameController::currentState = GameStates::PLAYING;
        roster->KillBothPlayers("Killed By Croc");
        ASSERT_EQ(runner->currentState, States::Dead);
    }
};

TEST_F(PlayerDeathTest, TouchingADeathColliderKillsBoth) {
    BuildAndLand();
    Wall("Thorns", {0.9f, 0.5f}, {1.0f, 1.0f}, "Death");  // overlaps the body's front
    Frames(2);
    EXPECT_EQ(Reason(), "Died by hitting a death collider");
    EXPECT_EQ(runner->currentState, States::Dead);
    EXPECT_EQ(rescue->currentState, States::Dead);
    EXPECT_EQ(Deaths().size(), 1u) << "a dead body does not kill again";
}

// The pause after a death, 2.5 s unless a tap cuts it short. Frames of 0.02 s.
struct PauseCase {
    const char* name;
    int tapFrame;  // -1: no tap
    int eorBefore;  // the round is EOR within this many frames of the death
    int notBefore;  // and not earlier
    friend void PrintTo(const PauseCase& c, std::ostream* os) { *os << c.name; }
};

class PlayerDeathPauseTest : public PlayerDeathTest, public ::testing::WithParamInterface<PauseCase> {};

TEST_P(PlayerDeathPauseTest, TheDeathPauseEndsTheRound) {
    const PauseCase& c = GetParam();
    BuildAndLand();
    KillDuringPlay();
    EXPECT_FLOAT_EQ(PlayerObject::reloadDelay, 2.5f);
    int frames = 0;
    while (GameController::currentState != GameStates::EOR && frames < 200) {
        if (frames == c.tapFrame) Press();
        if (frames == c.tapFrame + 1) Release();
        Frame();
        ++frames;
    }
    EXPECT_EQ(GameController::currentState, GameStates::EOR);
    EXPECT_LE(frames, c.eorBefore);
    EXPECT_GE(frames, c.notBefore);
}

INSTANTIATE_TEST_SUITE_P(Pauses, PlayerDeathPauseTest,
                         ::testing::Values(PauseCase{"Untouched", -1, 128, 124},
                                           PauseCase{"TapHalfASecondIn", 25, 29, 26}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(PlayerDeathTest, ATapAfterTheDeathPauseChangesNothing) {
    BuildAndLand();
    KillDuringPlay();
    ASSERT_GE(FramesUntil([] { return GameController::currentState == GameStates::EOR; }, 200), 0);
    Frames(3);
    const float before = PlayerObject::reloadDelay;
    ASSERT_LT(before, 0.0f);
    Tap();
    Frames(2);
    EXPECT_LT(PlayerObject::reloadDelay, before) << "the pause keeps running down";
    EXPECT_EQ(GameController::currentState, GameStates::EOR);
    EXPECT_EQ(runner->currentState, States::Dead);
}

// A death is heard once: the sting of the environment it happens in and the played character's
// cries, whichever of the two bodies the roster kills first and however often it is asked to. A
// reset between rounds is silent.
struct DeathSoundCase {
    Environments environment;
    const char* sting;
    friend void PrintTo(const DeathSoundCase& c, std::ostream* os) { *os << c.sting; }
};

class PlayerDeathSoundTest : public PlayerDeathTest, public ::testing::WithParamInterface<DeathSoundCase> {
protected:
    int Stings() const { return Played("Savannah_Death") + Played("Arctic_Death") + Played("Jungle_Death"); }
};

TEST_P(PlayerDeathSoundTest, EachDeathPlaysItsEnvironmentsSoundsOnce) {
    const DeathSoundCase& c = GetParam();
    Build();
    if (!ground) ground = Wall("Ground", {0.0f, -0.5f}, {80.0f, 1.0f});
    game->LoadGame(c.environment);
    Frames(60);
    EXPECT_EQ(Played("VO_Death"), 0) << "nothing has died yet";
    EXPECT_EQ(Stings(), 0);

    for (int round = 1; round <= 2; ++round) {
        GameController::currentState = GameStates::PLAYING;
        roster->KillBothPlayers("Killed By Croc");
        roster->KillBothPlayers("Killed By Croc");
        Frame();
        EXPECT_EQ(Played(c.sting), round) << "round " << round;
        EXPECT_EQ(Stings(), round) << "no other environment's sting";
        EXPECT_EQ(Played("VO_Pain"), round);
        EXPECT_EQ(Played("VO_Death"), round);
        game->Die();  // replay: both bodies reset
        Frames(10);
        EXPECT_EQ(Played("VO_Death"), round) << "the reset plays no death cry";
    }
}

INSTANTIATE_TEST_SUITE_P(Environments, PlayerDeathSoundTest,
                         ::testing::Values(DeathSoundCase{Environments::SAVANNAH, "Savannah_Death"},
                                           DeathSoundCase{Environments::ARCTIC, "Arctic_Death"},
                                           DeathSoundCase{Environments::JUNGLE, "Jungle_Death"},
                                           DeathSoundCase{Environments::NONE, "Jungle_Death"}),
                         [](const auto& info) { return std::string(info.param.sting) + std::to_string(info.index); });

TEST_F(PlayerDeathTest, TwoDeathsInOneFrameFlashWhiteOnce) {
    BuildAndLand();
    // A flash without an animator says so on every play: the warnings count the plays.
    GameObject* flash = scene->CreateGameObject("WhiteFlash");
    flash->AddComponent<WhiteFlash>();
    const std::string play = "WhiteFlash on 'WhiteFlash' has no Animator to play 'FlashQuick'";
    roster->KillBothPlayers("Killed By Snake");
    EXPECT_EQ(LogCount(play, LogLevel::Warning), 1);

    // One at a time: the first flashes, the second finds its partner dead.
    game->Die();
    Frame();
    ASSERT_NE(runner->currentState, States::Dead);
    ASSERT_NE(rescue->currentState, States::Dead);
    runner->Die("first");
    EXPECT_EQ(LogCount(play, LogLevel::Warning), 2);
    rescue->Die("second");
    EXPECT_EQ(LogCount(play, LogLevel::Warning), 2);
    runner->Die("again");
    EXPECT_EQ(LogCount(play, LogLevel::Warning), 2) << "a dead body does not die again";
}

TEST_F(PlayerDeathTest, DeathStopsTheBodyAndTheResetBringsItBack) {
    BuildAndLand();
    Rigidbody2D* rb = runner->Body();
    GameObject* trail = runner->GetComponentInChildren<TrailRenderer>(true)->gameObject();
    KillDuringPlay();
    EXPECT_EQ(rb->bodyType(), RigidbodyType2D::Static);
    EXPECT_FALSE(runner->Collider()->enabled());
    EXPECT_FALSE(runner->characterArt->activeSelf());
    EXPECT_FALSE(trail->activeSelf());
    EXPECT_FALSE(runner->turnPFX->activeSelf());
    EXPECT_FALSE(roster->enabled()) << "the run stops";
    EXPECT_TRUE(runner->deathPFX->isPlaying());

    // The death zone's colours for this death, then the reset brings back the character's own.
    runner->RecolourDeathPFX(Color(0, 0, 0, 1), Color(1, 1, 1, 1));
    auto* recolour = runner->deathPFX->gameObject()->GetComponent<PFXRecolour>();
    EXPECT_EQ(recolour->colors[1].minCol, Color(0, 0, 0, 1));
    roster->ResetPlayers();
    EXPECT_EQ(runner->currentState, States::Grounded);
    EXPECT_EQ(rb->bodyType(), RigidbodyType2D::Dynamic);
    EXPECT_TRUE(runner->Collider()->enabled());
    EXPECT_TRUE(runner->characterArt->activeSelf());
    EXPECT_TRUE(trail->activeSelf());
    EXPECT_TRUE(roster->enabled());
    EXPECT_FALSE(runner->deathPFX->isPlaying());
    EXPECT_EQ(runner->deathPFX->particleCount(), 0);
    EXPECT_FLOAT_EQ(PlayerObject::reloadDelay, 2.5f);
    EXPECT_FALSE(runner->hasDoneIntroLanding);
    EXPECT_EQ(At(runner), runnerAt);
    const GameSkin& skin = roster->skinInfo[0];
    EXPECT_EQ(recolour->colors[0].minCol, skin.puffColors[0]);
    EXPECT_EQ(recolour->colors[0].maxCol, skin.puffColors[1]);
    EXPECT_EQ(recolour->colors[1].minCol, skin.explodyBitsColors[0]);
    EXPECT_EQ(recolour->colors[1].maxCol, skin.explodyBitsColors[1]);
}

}  // namespace
}  // namespace tw::test
