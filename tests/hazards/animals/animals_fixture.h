#pragma once
// A small run world built in code for the enemy animals: a physics world with the game's layers,
// a real roster (PlayerController) whose kills are recorded through the "level_end" event it
// sends, two stand-in player bodies (boxes on the "Player" layer behind PlayerBodyHook) or real
// PlayerObjects, and the recording sound backend.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "core/game_controller.h"
#include "core/player_controller.h"
#include "core/player_object.h"
#include "core/round_hooks.h"
#include "platform/anim/anim_library.h"
#include "platform/anim/animator.h"
#include "platform/audio/audio.h"
#include "platform/audio/null_audio_backend.h"
#include "platform/base/log.h"
#include "platform/physics/box_collider2d.h"
#include "platform/physics/circle_collider2d.h"
#include "platform/physics/physics_world.h"
#include "platform/physics/rigidbody2d.h"
#include "platform/scene/layers.h"
#include "platform/scene/scene.h"
#include "platform/scene/time.h"
#include "platform/store/prefs.h"
#include "progression/skin_manager.h"
#include "support/temp_dir.h"

namespace tw::test {

inline const std::vector<std::string> kAnimalLayers = {
    "Default", "Ground", "NoJumpCollision", "Death", "Water", "Vine", "Sand", "SlowMo",
    "Player",  "Rope",   "Lava",            "Jackpot", "UI",  "Open", "Closed", "Ignore Raycast"};

// The roster's "level_end" events, which carry the cause of every death.
struct CauseLog : AnalyticsHook {
    // One entry per "level_end", in the order sent. An event without a cause is kept as "?", so
    // the number of entries still equals the number of events.
    std::vector<std::string> causes;
    void Init() override {}
    void Reconnect() override {}
    void Event(const std::string& name, const nlohmann::ordered_json& params) override {
        if (name == "level_end") causes.push_back(params.value("cause_of_death", std::string("?")));
    }
    void AttributionEvent(const std::string&, const std::string&) override {}
    void ReportScore(int) override {}
    void UnlockDistanceAchievement(int) override {}
};

// A player body without the body's own behaviour: a box on "Player" that records its deaths.
struct StandInBody : PlayerBodyHook {
    GameObject* object = nullptr;
    // Holds one reason at most: Die ignores further calls until Reset clears the list. A test can
    // see what killed first, but cannot count repeated hits here.
    std::vector<std::string> deaths;
    GameObject* Object() override { return object; }
    void Die(std::string_view reason) override {
        if (deaths.empty()) deaths.emplace_back(reason);
    }
    void Reset() override { deaths.clear(); }
    void SetMyTurn() override {}
    void SwapSkin(int) override {}
    // The body never counts as grounded, and the movement and physics setters below do nothing, so
    // the box moves only when a test or the physics moves it.
    bool IsGrounded() const override { return false; }
    Vector3 Position() const override { return object ? object->transform()->position() : Vector3{}; }
    void MovePosition(Vector2) override {}
    void SetKinematic(bool) override {}
    void SetGravityScale(float) override {}
    void SetTrail(bool) override {}
    // Has to match the name of the only skin that Roster registers.
    std::string CharacterName() const override { return "Achiles"; }
    int CharacterAge() const override { return 0; }
};

inline const char* kAnimalsMixer = R"({"categories": {"SFX": 1, "VO": 1}, "snapshots": {"Default": {}}})";
// Each category named here must exist in the mixer text above. The waves are very short, 0.05 to
// 0.1 seconds, since tests look only at which names were played.
inline const char* kAnimalsBank = R"({
  "Jungle_Death": {"category": "SFX", "voices": [{"wave": "noise", "duration": 0.05}]},
  "Enemy_Croc_Attack": {"category": "SFX", "voices": [{"wave": "noise", "duration": 0.05}]},
  "Underwater_Loop": {"category": "SFX", "loop": true, "length": 0.1, "voices": [{"wave": "sine", "duration": 0.1}]}
})";

class AnimalsTest : public ::testing::Test {
protected:
    // Fifty frames make one second of game time.
    static constexpr float kStep = 0.02f;  // one frame = one fixed step

    void SetUp() override {
        // Preferences and the classes' static state outlive a single test, so they are cleared
        // before anything is built as well as in TearDown.
        Prefs::DeleteAll();
        SkinManager::Forget();
        GameController::ResetClassState();
        PlayerController::ResetClassState();
        PlayerObject::ResetClassState();
        Layers::Define(kAnimalLayers);
        Tags::Define({"Untagged", "Unclimbable", "UICamera", "MainCamera", "Player", "EditorOnly"});
        // Both files must be on disk before Audio::Start, which is given this directory as its
        // root.
        dir.Write("content/audio/mixer.json", kAnimalsMixer);
        dir.Write("content/audio/animals.json", kAnimalsBank);
        ASSERT_TRUE(Audio::Start({dir.path(), AudioOptions::Backend::Null}));
        sound = Audio::Recorder();
        AnalyticsHook::instance = &causeLog;
        scene = std::make_unique<Scene>("animals");
        scene->MakeCurrent();
        world = std::make_unique<PhysicsWorld>(*scene, PhysicsSettings{});
        // Taken last, so that Logged leaves out whatever set-up itself wrote.
        logStart = LogSystem::LastSeq();
    }
    void TearDown() override {
        // The world was built on a reference to the scene, so it has to go first. Both go while
        // the hooks are still set, so a component that reports during its destruction still finds
        // them.
        world.reset();
        scene.reset();
        Audio::Shutdown();
        AnalyticsHook::instance = nullptr;
        // These two hold lambdas that capture the fixture, and would dangle once it is destroyed.
        PlayerBodyHook::Of = nullptr;
        PlayerBodyHook::Current = nullptr;
        PlayerController::ResetClassState();
        PlayerObject::ResetClassState();
        GameController::ResetClassState();
        SkinManager::Forget();
        Prefs::DeleteAll();
    }

    // The point is a world position even when a parent is given; use SetLocalPosition afterwards
    // for a place relative to the parent.
    GameObject* Object(const std::string& name, Vector2 at = {}, const std::string& layer = "Default",
                       Transform* parent = nullptr) {
        GameObject* g = scene->CreateGameObject(name, parent);
        g->transform()->SetPosition(Vector3(at));
        g->SetLayer(layer);
        return g;
    }
    // A box on "Player" with a body of the given kind.
    GameObject* PlayerBox(const std::string& name, Vector2 at, RigidbodyType2D type = RigidbodyType2D::Kinematic) {
        GameObject* g = Object(name, at, "Player");
        g->AddComponent<BoxCollider2D>()->SetSize({0.8f, 0.8f});
        auto* rb = g->AddComponent<Rigidbody2D>();
        rb->SetBodyType(type);
        // Without gravity even a Dynamic box stays at the height where the test put it.
        rb->SetGravityScale(0);
        return g;
    }

    // The roster, with the stand-in bodies on two "Player" boxes.
    PlayerController* StandInRoster(Vector2 runnerAt = {-50, 0}, Vector2 rescueAt = {-60, 0}) {
        rescue.object = PlayerBox("RescueBody", rescueAt);
        runner.object = PlayerBox("MainRunner", runnerAt);
        // Any object that is not one of the two boxes gives null, meaning it is no player. The
        // check on g matters because a null g would otherwise equal a body whose object is still
        // unset.
        PlayerBodyHook::Of = [this](GameObject* g) -> PlayerBodyHook* {
            if (g && g == rescue.object) return &rescue;
            if (g && g == runner.object) return &runner;
            return nullptr;
        };
        PlayerBodyHook::Current = [this]() -> PlayerBodyHook* { return &runner; };
        return Roster({rescue.object, runner.object});
    }

    // Two real player bodies (the rescue body stays active) and the roster over them.
    PlayerController* RealRoster(Vector2 runnerAt, Vector2 rescueAt) {
        GameObject* bodies[2];
        // The rescue body comes first in this array and in the roster, although the runner is the
        // first parameter.
        const Vector2 at[2] = {rescueAt, runnerAt};
        for (int i = 0; i < 2; ++i) {
            // The object is suspended until FinishConstruction, so its layer, position, collider
            // and playerID are all in place before the body starts.
            GameObject* g = scene->CreateSuspended(i == 0 ? "RescueBody" : "MainRunner");
            g->SetLayer("Player");
            g->transform()->SetPosition(Vector3(at[i]));
            g->AddComponent<BoxCollider2D>()->SetSize({0.8f, 0.8f});
            auto* rb = g->AddComponent<Rigidbody2D>();
            rb->SetBodyType(RigidbodyType2D::Kinematic);
            auto* body = g->AddComponent<PlayerObject>();
            // The ids run against the indices: index 0, the rescue body, is player 2 and index 1,
            // the runner, is player 1.
            body->playerID = i == 0 ? 2 : 1;
            scene->FinishConstruction(g);
            bodies[i] = g;
        }
        realBodies[0] = bodies[0]->GetComponent<PlayerObject>();
        realBodies[1] = bodies[1]->GetComponent<PlayerObject>();
        return Roster({bodies[0], bodies[1]});
    }

    // Shared end of both rosters. The controller is also built suspended, so it starts with its
    // players and skin already filled in. The one skin is unlocked from the start because the
    // preferences are empty.
    PlayerController* Roster(std::vector<Ref<GameObject>> players) {
        GameObject* round = scene->CreateSuspended("Round");
        auto* roster = round->AddComponent<PlayerController>();
        roster->Players = std::move(players);
        GameSkin skin;
        skin.name = "Achiles";
        skin.environmentFoundIn = Environments::SAVANNAH;
        skin.rarity = RarityLevel::COMMON;
        skin.initiallyUnlocked = true;
        skin.levelModels = {"m0", "m1", "m2"};
        roster->skinInfo = {skin};
        scene->FinishConstruction(round);
        return roster;
    }

    // Parses a controller from JSON in memory. A failed parse marks the test as failed but does
    // not stop it, so the caller may still receive null.
    std::shared_ptr<const AnimatorController> Controller(const nlohmann::json& j, const std::string& name) {
        auto c = AnimationLibrary::Get().ParseController(j, name, "test/" + name + ".json");
        EXPECT_NE(c, nullptr) << name;
        return c;
    }

    void Frames(int n) {
        for (int i = 0; i < n; ++i) scene->Frame(kStep);
    }
    // Counts exact matches of the name, repeats included; it gives 0 when there is no recording
    // backend.
    int Played(const std::string& name) const {
        int n = 0;
        if (sound)
            for (const auto& p : sound->Played()) n += p == name;
        return n;
    }
    std::vector<std::string> Logged(LogLevel level) const {
        std::vector<std::string> out;
        for (const auto& l : LogSystem::Since(logStart, level)) out.push_back(l.text);
        return out;
    }

    TempDir dir;
    NullAudioBackend* sound = nullptr;
    CauseLog causeLog;
    StandInBody rescue, runner;
    // Index 0 is the rescue body and index 1 the runner, as in the roster. Both stay null unless
    // RealRoster was called.
    PlayerObject* realBodies[2] = {nullptr, nullptr};
    std::unique_ptr<Scene> scene;
    std::unique_ptr<PhysicsWorld> world;
    uint64_t logStart = 0;
};

}  // namespace tw::test
