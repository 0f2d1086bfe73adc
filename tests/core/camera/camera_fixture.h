#pragma once
// A small run world built in code for the camera and the platform helpers: the game's layers and
// a physics world, the run camera, player bodies on the "Player" layer, ground, the recording
// sound backend, and recording stand-ins for the panels and analytics.
#include <gtest/gtest.h>

#include <functional>
#include <set>
#include <string>
#include <string_view>

#include "core/camera/camera_script.h"
#include "core/game_controller.h"
#include "core/player_controller.h"
#include "core/player_object.h"
#include "core/round_fixture.h"
#include "platform/audio/audio.h"
#include "platform/audio/null_audio_backend.h"
#include "platform/base/random.h"
#include "platform/gui/event_system.h"
#include "platform/input/input.h"
#include "platform/physics/physics_fixture.h"
#include "platform/store/prefs.h"
#include "support/temp_dir.h"

namespace tw::test {

// Panels that can say which of them are shown.
struct ShownPanels : FakePanels {
    std::set<std::string, std::less<>> shown;
    bool IsPanelShown(std::string_view panel) const override { return shown.find(panel) != shown.end(); }
};

inline const char* kCameraMixer = R"({"categories": {"SFX": 1, "VO": 1, "KVOX_SFX": 1}, "snapshots": {"Default": {}}})";
inline const char* kCameraBank = R"({
  "KVOX_Roar": {"category": "KVOX_SFX", "voices": [{"wave": "square", "frequency": 220, "duration": 0.05}]}
})";

class CameraFixture : public PhysicsTest {
public:
    void SetUp() override {
        PhysicsTest::SetUp();
        Prefs::DeleteAll();
        GameController::ResetClassState();
        PlayerController::ResetClassState();
        PlayerObject::ResetClassState();
        SkinManager::Forget();
        PlayerLevelController::ReadTable("level,exp,ropeLen,maxPullSpeed\n0,0,1,1\n1,100,1,1\n", "camera test levels");
        Input::Reset();
        EventSystem::Reset();
        Random::InitState(11);
        Screen::width = 540;
        Screen::height = 960;
        scene->AddSystem(&input);
        scene->AddSystem(&gui);
        dir.Write("content/audio/mixer.json", kCameraMixer);
        dir.Write("content/audio/camera.json", kCameraBank);
        ASSERT_TRUE(Audio::Start({dir.path(), AudioOptions::Backend::Null}));
        sound = Audio::Recorder();
        ASSERT_NE(sound, nullptr);
        PanelsHook::instance = &panels;
        AnalyticsHook::instance = &analytics;
    }
    void TearDown() override {
        PhysicsTest::TearDown();
        Audio::Shutdown();
        Input::Reset();
        EventSystem::Reset();
        PanelsHook::instance = nullptr;
        AnalyticsHook::instance = nullptr;
        PlayerBodyHook::Of = nullptr;
        PlayerBodyHook::Current = nullptr;
        PlayerObject::ResetClassState();
        SkinManager::Forget();
        Prefs::DeleteAll();
        GameController::ResetClassState();
        PlayerController::ResetClassState();
    }

    // The run camera as the game sets it up; `tune` runs before it wakes.
    CameraScript* MakeCamera(Vector3 at = {1.5f, 2.0f, -10.0f}, std::function<void(CameraScript&, Camera&)> tune = {}) {
        GameObject* g = scene->CreateSuspended("RunCamera");
        g->transform()->SetPosition(at);
        auto* cam = g->AddComponent<Camera>();
        cam->orthographic = true;
        cam->orthographicSize = 8.0f;
        auto* script = g->AddComponent<CameraScript>();
        script->followTopYBound = 3.0f;
        script->followBottomYBound = -1.5f;
        script->vessiksYOffsetMagic = 2.0f;
        script->followSpeedY = 40.0f;
        if (tune) tune(*script, *cam);
        scene->FinishConstruction(g);
        return script;
    }

    // A player body: a 1 x 1 box under 2D physics.
    PlayerObject* MakeBody(int playerID, Vector2 at, bool myTurn = true) {
        GameObject* g = scene->CreateSuspended(playerID == 1 ? "MainRunner" : "RescueBody");
        g->transform()->SetPosition(Vector3(at));
        g->SetLayer("Player");
        g->AddComponent<BoxCollider2D>()->SetSize({1.0f, 1.0f});
        g->AddComponent<Rigidbody2D>();
        auto* body = g->AddComponent<PlayerObject>();
        body->playerID = playerID;
        body->myTurn = myTurn;
        scene->FinishConstruction(g);
        return body;
    }

    // A roster with one character, worn by the body.
    PlayerController* MakeRoster(PlayerObject* wearer) {
        GameObject* g = scene->CreateSuspended("Round");
        auto* roster = g->AddComponent<PlayerController>();
        GameSkin skin = Skin("Achiles", Environments::SAVANNAH, RarityLevel::COMMON, true);
        skin.select = "KVOX_Roar";
        roster->skinInfo = {skin};
        scene->FinishConstruction(g);
        if (wearer) wearer->SetCurrentSkin(roster->skinInfo[0]);
        return roster;
    }

    void Frames(int n) { Steps(n); }  // one fixed step per frame

    int Played(const std::string& name) const {
        int n = 0;
        for (const auto& p : sound->Played()) n += p == name;
        return n;
    }

    TempDir dir;
    InputSystem input;
    GuiSystem gui;
    NullAudioBackend* sound = nullptr;
    ShownPanels panels;
    FakeAnalytics analytics;
};

}  // namespace tw::test
