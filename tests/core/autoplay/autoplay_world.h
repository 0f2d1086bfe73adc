#pragma once
// The shipped round (its real tuning, bodies and camera) on a course of flat pieces built in
// the test, with a kill floor under everything, the physics world and scripted touches, advanced
// in the headless game's 1/60 s frames.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "core/autoplay/auto_player.h"
#include "core/game_controller.h"
#include "core/player_controller.h"
#include "core/player_object.h"
#include "core/player_vars.h"
#include "game/register.h"
#include "platform/audio/audio.h"
#include "platform/content/content.h"
#include "platform/gui/event_system.h"
#include "platform/input/input.h"
#include "platform/physics/physics_world.h"
#include "platform/scene/scene.h"
#include "platform/scene/transform.h"
#include "platform/store/prefs.h"
#include "progression/skin_manager.h"

namespace tw::test {

struct Piece {
    float left, right, top;
    bool unclimbable = false;  // its face cannot be clung to
};

class AutoplayWorld : public ::testing::Test {
protected:
    static constexpr float kFrame = 1.0f / 60.0f;
    float frameSeconds = kFrame;  // a test may play at another frame rate

    void SetUp() override {
        // Much of the game's state is static and outlives a fixture, so it is cleared here as well
        // as in TearDown, whatever ran earlier in the process.
        Forget();
        RegisterGameComponents();
        content = std::make_unique<Content>(TW_TEST_DATA_DIR);
        // A failed assertion here skips the test body, but TearDown still runs; resetting the
        // pointers that were never filled does nothing.
        ASSERT_TRUE(content->LoadProject());
        ASSERT_TRUE(Audio::Start({TW_TEST_DATA_DIR, AudioOptions::Backend::Null}));
        scene = std::make_unique<Scene>("autoplay");
        scene->AddSystem(&input);
        physics = std::make_unique<PhysicsWorld>(*scene, content->project());
    }

    void TearDown() override {
        // Physics was built on the scene and content's project, so it goes first, then the scene,
        // then the content.
        physics.reset();
        scene.reset();
        content.reset();
        Audio::Shutdown();
        Forget();
    }

    static void Forget() {
        Prefs::DeleteAll();
        SkinManager::Forget();
        GameController::ResetClassState();
        PlayerController::ResetClassState();
        PlayerObject::ResetClassState();
        PlayerVars::bodyTuning = PlayerTuning{};
        PlayerBodyHook::Of = nullptr;
        PlayerBodyHook::Current = nullptr;
        Input::Reset();
        EventSystem::Reset();
        Screen::width = 540;
        Screen::height = 960;
    }

    void Build(const nlohmann::json& node) {
        // A failed assertion only leaves Build, not the calling test, which runs on and is
        // reported as failed.
        ASSERT_NE(content->BuildObject(*scene, node, "autoplay test"), nullptr);
        for (const auto& e : content->errors()) ADD_FAILURE() << e.ToString();
    }

    // Ground pieces six units deep, and the kill floor far below them.
    void Course(const std::vector<Piece>& pieces) {
        nlohmann::json course = {{"name", "Course"}, {"children", nlohmann::json::array()}};
        for (size_t i = 0; i < pieces.size(); ++i) {
            const Piece& p = pieces[i];
            nlohmann::json piece = {
                {"name", "P" + std::to_string(i)},
                {"layer", "Ground"},
                {"position", {(p.left + p.right) / 2, p.top - 3.0f, 0}},
                {"components", {{{"type", "BoxCollider2D"}, {"size", {p.right - p.left, 6.0f}}, {"friction", 0.0}}}}};
            if (p.unclimbable) piece["tag"] = "Unclimbable";
            course["children"].push_back(piece);
        }
        course["children"].push_back(
            {{"name", "KillFloor"},
             {"layer", "Death"},
             {"position", {60, -9, 0}},
             {"components", {{{"type", "BoxCollider2D"}, {"size", {400, 4}}, {"isTrigger", true}}}}});
        Build(course);
    }

    // The round as the game scene has it; the run starter loads a savannah run at once.
    void Round() {
        Build({{"name", "CoroutineTarget"}, {"components", {{{"type", "CoroutineTarget"}}}}});
        Build({{"name", "Round"}, {"template", "Round"}});
        Build({{"name", "RunStarter"}, {"components", {{{"type", "RunStarter"}, {"environment", "SAVANNAH"}}}}});
    }

    void Frames(int n) {
        for (int i = 0; i < n; ++i) scene->Frame(frameSeconds);
    }

    // X and State go through this pointer, so call them only once Round has put a player in slot
    // 0.
    PlayerObject* Body() const { return PlayerObject::players[0]; }
    float X() const { return Body()->transform()->position().x; }
    PlayerObject::PlayerStates State() const { return Body()->currentState; }

    std::unique_ptr<Content> content;
    std::unique_ptr<Scene> scene;
    std::unique_ptr<PhysicsWorld> physics;
    // The scene is given this member's address; TearDown destroys the scene while the member still
    // exists.
    InputSystem input;
};

}  // namespace tw::test
