#pragma once
// The round fixture of the core tests with a physics world on the game's layers, a few sounds the
// terrain plays, and helpers to build small pieces of course in code. The two fake player bodies
// become real boxes on the "Player" layer with MakeBodies().
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "core/round_fixture.h"
#include "platform/physics/box_collider2d.h"
#include "platform/physics/circle_collider2d.h"
#include "platform/physics/collision2d.h"
#include "platform/physics/physics2d.h"
#include "platform/physics/physics_world.h"
#include "platform/physics/rigidbody2d.h"
#include "platform/scene/layers.h"
#include "platform/scene/time.h"

namespace tw::test {

inline const std::vector<std::string> kTerrainLayers = {
    "Default", "Ground", "NoJumpCollision", "Death", "Water", "Vine", "Sand", "SlowMo",
    "Player",  "Rope",   "Lava",            "Jackpot", "UI",  "Open", "Closed", "Ignore Raycast"};

inline const char* kTerrainBank = R"({
  "Cave_Shake": {"category": "SFX", "voices": [{"wave": "noise", "duration": 0.05}]},
  "Boulder_lp": {"category": "SFX", "loop": true, "length": 0.1, "voices": [{"wave": "noise", "duration": 0.1}]},
  "Shatter": {"category": "SFX", "voices": [{"wave": "noise", "duration": 0.05}]},
  "Enemy_Eagle_Alert": {"category": "SFX", "voices": [{"wave": "noise", "duration": 0.05}]}
})";

// Notes the game time of every collision that starts on its object.
class TouchClock : public Behaviour {
public:
    std::vector<double> enters, exits;
    void OnCollisionEnter2D(Collision2D&) override { enters.push_back(Time::time); }
    void OnCollisionExit2D(Collision2D&) override { exits.push_back(Time::time); }
};

struct FakeChallenge : ChallengeHook {
    bool live = true;
    int wins = 0;
    void InitButtons() override {}
    void RestartCurrentLevel() override {}
    void DestroyCurrentLevel() override {}
    int CurrentLevelType() const override { return 1; }
    void ShowLevelSelect(int) override {}
    bool LevelLive() const override { return live; }
    void Win() override { ++wins; }
};

class TerrainTest : public RoundFixture {
protected:
    void SetUp() override {
        RoundFixture::SetUp();
        // The round's sounds and the terrain's.
        Audio::Shutdown();
        dir.Write("content/audio/terrain.json", kTerrainBank);
        ASSERT_TRUE(Audio::Start({dir.path(), AudioOptions::Backend::Null}));
        sound = Audio::Recorder();
        Layers::Define(kTerrainLayers);
        Build([this] { world = std::make_unique<PhysicsWorld>(*scene, PhysicsSettings{}); });
        Frame();  // the round starts in the sanctuary, with the bodies put away
    }
    void TearDown() override {
        ChallengeHook::instance = nullptr;
        world.reset();
        RoundFixture::TearDown();
    }

    GameObject* Obj(const std::string& name, Vector2 at, const std::string& layer = "Default",
                    Transform* parent = nullptr) {
        GameObject* g = scene->CreateGameObject(name, parent);
        g->transform()->SetPosition({at.x, at.y, 0});
        g->SetLayer(layer);
        return g;
    }
    BoxCollider2D* Box(const std::string& name, Vector2 at, Vector2 size, const std::string& layer = "Ground",
                       bool trigger = false, Transform* parent = nullptr) {
        auto* box = Obj(name, at, layer, parent)->AddComponent<BoxCollider2D>();
        box->SetSize(size);
        box->SetIsTrigger(trigger);
        return box;
    }
    Rigidbody2D* Body(const std::string& name, Vector2 at, const std::string& layer = "Player",
                      Vector2 size = {0.9f, 0.9f}) {
        GameObject* g = Obj(name, at, layer);
        g->AddComponent<BoxCollider2D>()->SetSize(size);
        return g->AddComponent<Rigidbody2D>();
    }
    // The roster's two bodies as boxes on "Player": the main runner and the rescue body.
    void MakeBodies(Vector2 runnerAt, Vector2 rescueAt) {
        for (auto [fake, at] : {std::pair{&runner, runnerAt}, std::pair{&rescue, rescueAt}}) {
            GameObject* g = fake->object;
            g->SetActive(true);
            g->SetLayer("Player");
            g->transform()->SetPosition({at.x, at.y, 0});
            g->AddComponent<BoxCollider2D>()->SetSize({0.9f, 0.9f});
            g->AddComponent<Rigidbody2D>()->SetFreezeRotation(true);
        }
    }
    void Frames(int n) {
        for (int i = 0; i < n; ++i) Frame();
    }
    void Seconds(float s) { Frames(static_cast<int>(s * 60.0f + 0.5f)); }
    // "cause_of_death" of every level_end sent so far.
    std::vector<std::string> Causes() const {
        std::vector<std::string> out;
        for (const auto& [name, params] : analytics.events)
            if (name == "level_end") out.push_back(params.value("cause_of_death", ""));
        return out;
    }

    std::unique_ptr<PhysicsWorld> world;
};

}  // namespace tw::test
