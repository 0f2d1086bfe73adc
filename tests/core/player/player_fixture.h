#pragma once
// A small run world for the player body: the game's layers and tags, a physics world in which
// the two bodies do not meet, the round object with the real PlayerVars, GameController and
// PlayerController, the two bodies built as the PlayerBody template builds them (a kinematic-
// contact Rigidbody2D, a 1 x 1 BoxCollider2D, art, trail, turn marker and a recoloured death
// burst), ground and surfaces made with the physics helpers, scripted touches and the recording
// sound backend. Frames are 0.02 s unless a test says otherwise, so each frame is one fixed step.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "core/camera/white_flash.h"
#include "core/game_controller.h"
#include "core/pfx_recolour.h"
#include "core/player_controller.h"
#include "core/player_object.h"
#include "core/player_vars.h"
#include "core/round_fixture.h"
#include "platform/audio/audio.h"
#include "platform/audio/null_audio_backend.h"
#include "platform/base/log.h"
#include "platform/gui/event_system.h"
#include "platform/input/input.h"
#include "platform/physics/physics_fixture.h"
#include "platform/render/line_renderer.h"
#include "platform/render/model_renderer.h"
#include "platform/render/particle_system.h"
#include "platform/anim/animator.h"
#include "platform/scene/layers.h"
#include "platform/store/prefs.h"
#include "progression/player_level_controller.h"
#include "progression/skin_manager.h"
#include "support/temp_dir.h"

namespace tw::test {

inline const char* kPlayerMixer = R"({"categories": {"SFX": 1, "VO": 1, "KVOX_SFX": 1, "Ambience": 1}, "snapshots": {"Default": {}}})";
inline const char* kPlayerBank = R"({
  "Underwater_Splash": {"category": "SFX", "voices": [{"wave": "noise", "duration": 0.05}]},
  "Underwater_Loop": {"category": "SFX", "loop": true, "length": 0.1, "voices": [{"wave": "sine", "duration": 0.1}]},
  "SFX_QuickSandFall": {"category": "SFX", "voices": [{"wave": "noise", "duration": 0.05}]},
  "SFX_WallSlide": {"category": "SFX", "loop": true, "length": 0.1, "voices": [{"wave": "noise", "duration": 0.1}]},
  "Jungle_Death": {"category": "SFX", "voices": [{"wave": "noise", "duration": 0.05}]},
  "Savannah_Death": {"category": "SFX", "voices": [{"wave": "noise", "duration": 0.05}]},
  "Arctic_Death": {"category": "SFX", "voices": [{"wave": "noise", "duration": 0.05}]},
  "VO_Pain": {"category": "VO", "voices": [{"wave": "saw", "duration": 0.05}]},
  "VO_Death": {"category": "VO", "voices": [{"wave": "saw", "duration": 0.05}]}
})";

// Straight rise from 0 to `height` over the curve's time 0..1.
inline AnimationCurve Rise(float height) { return AnimationCurve::Linear(0.0f, 0.0f, 1.0f, height); }

// Up to `peak` at half time and back down to `end`.
inline AnimationCurve Arc(float peak, float end = 0.0f) {
    return AnimationCurve({Keyframe(0.0f, 0.0f, 0.0f, 4.0f * peak), Keyframe(0.5f, peak, 0.0f, 0.0f),
                           Keyframe(1.0f, end, 2.0f * (end - peak), 2.0f * (end - peak))});
}

class PlayerFixture : public PhysicsTest {
public:
    PhysicsSettings Settings() override {
        PhysicsSettings s;
        const int player = Layers::NameToLayer("Player");
        s.SetCollides(player, player, false);  // as the project has it: the bodies never meet
        return s;
    }

    void SetUp() override {
        PhysicsTest::SetUp();
        Tags::Define({"Untagged", "Unclimbable", "UICamera", "MainCamera", "Player", "EditorOnly"});
        Prefs::DeleteAll();
        SkinManager::Forget();
        GameController::ResetClassState();
        PlayerController::ResetClassState();
        PlayerObject::ResetClassState();
        PlayerVars::bodyTuning = PlayerTuning{};
        PlayerLevelController::ReadTable("level,exp,ropeLen,maxPullSpeed\n0,0,1,1\n1,100,1,1\n", "player test levels");
        Input::Reset();
        EventSystem::Reset();
        Screen::width = 540;
        Screen::height = 960;
        scene->AddSystem(&input);
        dir.Write("content/audio/mixer.json", kPlayerMixer);
        dir.Write("content/audio/player.json", kPlayerBank);
        ASSERT_TRUE(Audio::Start({dir.path(), AudioOptions::Backend::Null}));
        sound = Audio::Recorder();
        ASSERT_NE(sound, nullptr);
        logStart = LogSystem::LastSeq();
    }

    void TearDown() override {
        PhysicsTest::TearDown();
        Audio::Shutdown();
        Input::Reset();
        EventSystem::Reset();
        PlayerBodyHook::Of = nullptr;
        PlayerBodyHook::Current = nullptr;
        PlayerObject::ResetClassState();
        PlayerVars::bodyTuning = PlayerTuning{};
        SkinManager::Forget();
        Prefs::DeleteAll();
        GameController::ResetClassState();
        PlayerController::ResetClassState();
    }

    // The round with both bodies; `tune` runs on the editor data before anything wakes. The main
    // runner starts at `runnerAt`, the rescue body (idle, as outside a rescue) further back.
    void Build(std::function<void()> tune = {}) {
        round = scene->CreateSuspended("Round");
        vars = round->AddComponent<PlayerVars>();
        game = round->AddComponent<GameController>();
        roster = round->AddComponent<PlayerController>();
        GameObject* sanctuary = scene->CreateGameObject("Sanctuary", round->transform());
        GameObject* camera = scene->CreateGameObject("RunCamera", round->transform());
        GameObject* players = scene->CreateGameObject("Players", round->transform());
        game->sanctuary = sanctuary;
        game->mainCamera = camera;
        game->CoinNotificationText = {"coins!"};
        game->MonkeyFactNotifications = {"fact!"};

        vars->gravityModifier = 3.0f;
        vars->JumpTime = 60.0f;  // ticks of 1/60 s at speed 1: 50 fixed steps, one second
        vars->jumpCurve = Arc(2.0f);
        vars->jumpSpeed = AnimationCurve::Constant(0.0f, 1.0f, 1.0f);
        vars->releaseDropSpeed = 2.0f;
        vars->waterFallingSpeed = 1.5f;
        vars->waterPullingSpeed = 1.5f;
        vars->waterDeathTime = 0.5f;
        vars->vineFallingSpeed = 1.2f;
        vars->quickSandFallingSpeed = 0.8f;
        vars->quickSandPullSpeed = 2.0f;

        roster->minInputTime = 0.1f;
        roster->runSpeed = 5.0f;
        roster->wallJumpTime = 0.3f;
        roster->maxJumps = 3;
        roster->wallJumpHeightsPerAge = {3.0f, 3.0f, 3.0f};
        roster->wallJumpEndForce = {0.0f, 0.0f};
        // Full lift at half the climb, held there: the climb's top is exactly its height.
        roster->wallJumpCurve = AnimationCurve({Keyframe(0.0f, 0.0f, 0.0f, 4.0f), Keyframe(0.5f, 1.0f), Keyframe(1.0f, 1.0f)});
        GameSkin skin = Skin("Achiles", Environments::SAVANNAH, RarityLevel::COMMON, true);
        skin.levelModels = {"characters/achiles_cub", "characters/achiles_teen", "characters/achiles_adult"};
        skin.puffColors = {Color(1, 0, 0, 1), Color(0, 1, 0, 1)};
        skin.explodyBitsColors = {Color(0, 0, 1, 1), Color(1, 1, 0, 1)};
        GameSkin zebra = Skin("Zebra", Environments::SAVANNAH, RarityLevel::COMMON);
        zebra.levelModels = {"characters/zebra_cub", "characters/zebra_teen", "characters/zebra_adult"};
        zebra.levelAnimators = {"zebra_cub", "zebra_teen", "zebra_adult"};
        zebra.puffColors = {Color(0.2f, 0.2f, 0.2f, 1), Color(0.9f, 0.9f, 0.9f, 1)};
        zebra.explodyBitsColors = {Color(0.1f, 0.1f, 0.1f, 1), Color(0.5f, 0.5f, 0.5f, 1)};
        roster->skinInfo = {skin, zebra};

        GameObject* rescueObject = MakeBody(players, 2, "RescueBody", rescueAt);
        GameObject* runnerObject = MakeBody(players, 1, "MainRunner", runnerAt);
        rescue = rescueObject->GetComponent<PlayerObject>();
        runner = runnerObject->GetComponent<PlayerObject>();
        runner->myTurn = true;
        runner->otherPlayerObject = rescue;
        rescue->otherPlayerObject = runner;
        roster->Players = {rescueObject, runnerObject};
        if (tune) tune();
        scene->FinishConstruction(round);
        Frame();  // before the first frame: the round enters the sanctuary
    }

    // What the play button does: a savannah run, both bodies reset, the main runner falling onto
    // the ground under its start position.
    void LoadRun() {
        game->LoadGame(Environments::SAVANNAH);
        Frame();
    }

    // Build, load and let the runner land once.
    void BuildAndLand(std::function<void()> tune = {}) {
        Build(std::move(tune));
        if (!ground) ground = Wall("Ground", {0.0f, -0.5f}, {80.0f, 1.0f});
        LoadRun();
        ASSERT_GE(FramesUntil([&] { return runner->hasDoneIntroLanding && runner->isGrounded(); }, 200), 0)
            << "the runner never landed: " << PlayerObject::StateName(runner->currentState);
        landedAt = At(runner);
    }

    GameObject* MakeBody(GameObject* parent, int playerID, const std::string& name, Vector2 at) {
        GameObject* g = scene->CreateGameObject(name, parent->transform());
        g->SetLayer("Player");
        g->SetTag("Player");
        g->transform()->SetPosition(Vector3(at));
        auto* rb = g->AddComponent<Rigidbody2D>();
        rb->SetUseFullKinematicContacts(true);
        rb->SetFreezeRotation(true);
        rb->SetCollisionDetectionMode(CollisionDetectionMode2D::Continuous);
        auto* box = g->AddComponent<BoxCollider2D>();
        box->SetSize({1.0f, 1.0f});
        box->SetFriction(0.0f);

        GameObject* art = scene->CreateGameObject("Art", g->transform());
        art->transform()->SetLocalPosition({0.0f, -0.5f, 0.0f});
        art->AddComponent<ModelRenderer>()->model = "characters/achiles_adult";
        art->AddComponent<Animator>();
        GameObject* trail = scene->CreateGameObject("Trail", g->transform());
        trail->transform()->SetLocalPosition({-0.3f, -0.1f, 0.1f});
        trail->AddComponent<TrailRenderer>();
        GameObject* marker = scene->CreateGameObject("TurnMarker", g->transform());
        marker->AddComponent<ParticleSystem>()->playOnAwake = false;
        marker->SetActive(false);
        GameObject* death = scene->CreateGameObject("Death", g->transform());
        auto* puff = death->AddComponent<ParticleSystem>();
        puff->playOnAwake = false;
        GameObject* bits = scene->CreateGameObject("Bits", death->transform());
        auto* bitsSystem = bits->AddComponent<ParticleSystem>();
        bitsSystem->playOnAwake = false;
        auto* recolour = death->AddComponent<PFXRecolour>();
        recolour->colors.resize(2);
        recolour->colors[0].sys = puff;
        recolour->colors[1].sys = bitsSystem;

        auto* body = g->AddComponent<PlayerObject>();
        body->playerID = playerID;
        body->characterArt = art;
        body->turnPFX = marker;
        body->deathPFX = puff;
        return g;
    }

    void Frame(float dt = 0.02f) { scene->Frame(dt); }
    void Frames(int n, float dt = 0.02f) {
        for (int i = 0; i < n; ++i) Frame(dt);
    }
    // Frames until `done` holds (checked after each); the number of frames, or -1.
    int FramesUntil(const std::function<bool()>& done, int max, float dt = 0.02f) {
        for (int i = 1; i <= max; ++i) {
            Frame(dt);
            if (done()) return i;
        }
        return -1;
    }
    // The first touch goes down (it counts from the next frame) / comes up.
    void Press() { Input::Press(0, Screen::center()); }
    void Release() { Input::Release(0); }
    void Tap(float dt = 0.02f) {
        Press();
        Frame(dt);
        Release();
        Frame(dt);
    }

    // Teleports a body (transform and physics body), as a test's stage hand.
    static void Place(PlayerObject* body, Vector2 at) {
        body->transform()->SetPosition({at.x, at.y, 0.0f});
        if (Rigidbody2D* rb = body->Body()) rb->SetPosition(at);
    }
    static Vector2 At(const PlayerObject* body) {
        const Vector3 p = body->transform()->position();
        return {p.x, p.y};
    }

    const std::string& Reason() const { return roster->lastKillReason; }
    // "Death: ..." lines since the test began: one per KillBothPlayers call.
    std::vector<std::string> Deaths() const {
        std::vector<std::string> out;
        for (const auto& line : LogSystem::Since(logStart))
            if (line.text.rfind("Death: ", 0) == 0) out.push_back(line.text.substr(7));
        return out;
    }
    int LogCount(const std::string& text, LogLevel level = LogLevel::Log) const {
        int n = 0;
        for (const auto& line : LogSystem::Since(logStart, level)) n += line.text == text;
        return n;
    }
    int Played(const std::string& name) const {
        int n = 0;
        for (const auto& p : sound->Played()) n += p == name;
        return n;
    }

    Vector2 runnerAt{0.0f, 1.5f};  // a unit of fall onto ground whose top is 0
    Vector2 rescueAt{-6.0f, 1.5f};
    Vector2 landedAt;  // where the runner came to stand (it falls forward at the run speed)
    TempDir dir;
    InputSystem input;
    NullAudioBackend* sound = nullptr;
    uint64_t logStart = 0;
    GameObject* round = nullptr;
    PlayerVars* vars = nullptr;
    GameController* game = nullptr;
    PlayerController* roster = nullptr;
    PlayerObject* runner = nullptr;
    PlayerObject* rescue = nullptr;
    BoxCollider2D* ground = nullptr;
};

}  // namespace tw::test
