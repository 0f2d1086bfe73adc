#pragma once
// A scene with physics and a main camera for the liquid pools and the backdrop, with a content
// folder of its own (splash templates, sky and backdrop tiles written by the test), the
// recording sound backend with the sounds the pools play, and the class-wide state of the
// round controller, the pools and the pooling cleared around each test.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "core/camera/camera_script.h"
#include "core/game_controller.h"
#include "core/round_hooks.h"
#include "dressing/backdrop_manager.h"
#include "dressing/environment_wave_surface.h"
#include "dressing/lighting_2d_master.h"
#include "game/register.h"
#include "platform/audio/audio.h"
#include "platform/audio/null_audio_backend.h"
#include "platform/base/log.h"
#include "platform/content/content.h"
#include "platform/physics/physics_world.h"
#include "platform/render/camera.h"
#include "platform/render/material.h"
#include "platform/scene/layers.h"
#include "platform/scene/scene.h"
#include "platform/scene/time.h"
#include "support/temp_dir.h"
#include "util/pool_manager.h"

namespace tw::test {

inline const std::vector<std::string> kSceneryLayers = {
    "Default", "Ground", "NoJumpCollision", "Death", "Water", "Vine", "Sand", "SlowMo",
    "Player",  "Rope",   "Lava",            "Jackpot", "UI",  "Open", "Closed", "Ignore Raycast"};

inline const char* kSceneryProject = R"({
  "layers": ["Default", "Ground", "NoJumpCollision", "Death", "Water", "Vine", "Sand", "SlowMo",
             "Player", "Rope", "Lava", "Jackpot", "UI", "Open", "Closed", "Ignore Raycast"],
  "tags": ["Untagged", "MainCamera", "Player"]
})";

inline const char* kSceneryMixer = R"({"categories": {"SFX": 1}, "snapshots": {"Default": {}}})";
inline const char* kSceneryBank = R"({
  "Splash_In": {"category": "SFX", "voices": [{"wave": "noise", "duration": 0.05}]},
  "Splash_Out": {"category": "SFX", "voices": [{"wave": "noise", "duration": 0.05}]},
  "Fireball_Enter": {"category": "SFX", "voices": [{"wave": "noise", "duration": 0.05}]},
  "Fireball_Exit": {"category": "SFX", "voices": [{"wave": "noise", "duration": 0.05}]}
})";

// A splash effect template: one short burst.
inline std::string SplashTemplateJson(const std::string& name) {
    return R"({"name": ")" + name + R"(", "components": [{"type": "ParticleSystem", "playOnAwake": false,
      "looping": false, "duration": 0.5, "rateOverTime": 0, "bursts": [{"time": 0, "count": 6}]}]})";
}

class SceneryFixture : public ::testing::Test {
protected:
    void SetUp() override {
        RegisterGameComponents();
        Time::Reset();
        Layers::Define(kSceneryLayers);
        Tags::Define({"Untagged", "MainCamera", "Player"});
        GameController::ResetClassState();
        PoolManager::Reset();
        EnvironmentWaveSurface::pfxContainer = nullptr;
        RenderSettings::skybox = nullptr;
        dir.Write("content/project.json", kSceneryProject);
        dir.Write("content/audio/mixer.json", kSceneryMixer);
        dir.Write("content/audio/pools.json", kSceneryBank);
        for (const char* name : {"TestWaterSplash", "TestSandSplash", "TestLavaSplash", "TestAcidSplash"})
            dir.Write(std::string("content/templates/") + name + ".json", SplashTemplateJson(name));
        WriteContent();
        content = std::make_unique<Content>(dir.path());
        ASSERT_TRUE(content->LoadProject());
        ASSERT_TRUE(Audio::Start({dir.path(), AudioOptions::Backend::Null}));
        sound = Audio::Recorder();
        ASSERT_NE(sound, nullptr);
        scene = std::make_unique<Scene>("scenery-test");
        scene->MakeCurrent();
        physics = std::make_unique<PhysicsWorld>(*scene, PhysicsSettings{});
        cameraObject = scene->CreateGameObject("Main Camera");
        cameraObject->SetTag("MainCamera");
        cameraObject->transform()->SetPosition({0, 0, -10});
        camera = cameraObject->AddComponent<Camera>();
        camera->orthographic = true;
        camera->orthographicSize = 5;
    }
    void TearDown() override {
        physics.reset();
        scene.reset();
        Audio::Shutdown();
        content.reset();
        PoolManager::Reset();
        EnvironmentWaveSurface::pfxContainer = nullptr;
        RenderSettings::skybox = nullptr;
        GameController::ResetClassState();
    }
    // More files for the test's content folder, before the content is opened.
    virtual void WriteContent() {}

    // A round controller that only hands out the splash templates (switched off, so it runs no
    // round of its own).
    GameController* SplashTemplates(bool water = true, bool sand = true, bool lava = true, bool acid = true) {
        GameObject* g = scene->CreateGameObject("Round");
        auto* gc = g->AddComponent<GameController>();
        gc->SetEnabled(false);
        gc->waterPFXPrefab = water ? "TestWaterSplash" : "";
        gc->sandPFXPrefab = sand ? "TestSandSplash" : "";
        gc->lavaPFXPrefab = lava ? "TestLavaSplash" : "";
        gc->acidPFXPrefab = acid ? "TestAcidSplash" : "";
        return gc;
    }

    // A pool whose top-left corner is at `corner`, set up by one frame.
    EnvironmentWaveSurface* Pool(EnvironmentWaveSurface::Layers kind, Vector2 corner, float width, float depth,
                                 float segmentsPerUnit = 0.1f, bool run = true) {
        GameObject* g = scene->CreateGameObject("Pool");
        g->transform()->SetPosition(Vector3(corner));
        g->transform()->SetLocalScale({width, depth, 1});
        auto* pool = g->AddComponent<EnvironmentWaveSurface>();
        pool->layer = kind;
        pool->segmentsPerUnit = segmentsPerUnit;
        if (run) Frames(1);
        return pool;
    }

    void Frames(int n, float dt = 1.0f / 60.0f) {
        for (int i = 0; i < n; ++i) scene->Frame(dt);
    }

    int Played(const std::string& name) const {
        int n = 0;
        for (const auto& p : sound->Played())
            if (p == name) ++n;
        return n;
    }

    TempDir dir;
    std::unique_ptr<Content> content;
    NullAudioBackend* sound = nullptr;
    std::unique_ptr<Scene> scene;
    std::unique_ptr<PhysicsWorld> physics;
    GameObject* cameraObject = nullptr;
    Camera* camera = nullptr;
};

}  // namespace tw::test
