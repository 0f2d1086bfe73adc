#pragma once
// A round built in code (the real round controller, roster and player bodies, recording stand-ins
// for the rest) with a physics world without gravity, so a body stays where a test puts it, a
// content folder holding small pickup and obstacle templates, and recording stand-ins for the
// sanctuary's pickup questions, the emoji bubbles and the HUD's tutorial hints.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "core/player_object.h"
#include "core/round_fixture.h"
#include "game/register.h"
#include "platform/anim/anim_library.h"
#include "platform/content/content.h"
#include "platform/physics/box_collider2d.h"
#include "platform/physics/circle_collider2d.h"
#include "platform/physics/physics_world.h"
#include "platform/physics/rigidbody2d.h"
#include "platform/scene/layers.h"
#include "util/pool_manager.h"
#include "world/ftue_control.h"
#include "world/obstacle_hooks.h"
#include "world/obstacle_manager.h"
#include "world/rescue_cage.h"

namespace tw::test {

inline const std::vector<std::string> kPickupLayers = {
    "Default", "Ground", "NoJumpCollision", "Death", "Water", "Vine", "Sand", "SlowMo",
    "Player",  "Rope",   "Lava",            "Jackpot", "UI",  "Open", "Closed", "Ignore Raycast"};

struct FakePickupSanctuary : PickupSanctuaryHook {
    bool cage = false, food = false;
    int rescueIndex = 1;
    int cageQuestions = 0, foodQuestions = 0;
    std::vector<std::pair<Ref<Transform>, bool>> spawned;
    bool ShouldSpawnCage() override {
        ++cageQuestions;
        return cage;
    }
    bool ShouldSpawnFood() override {
        ++foodQuestions;
        return food;
    }
    int SpawnRescueCharacter(Transform* locator, bool reroll) override {
        spawned.emplace_back(locator, reroll);
        return rescueIndex;
    }
};

struct FakeEmoji : EmojiRequestHook {
    struct Request {
        GameObject* body;
        std::string emoji;
        GameObject* other;
    };
    std::vector<Request> requests;
    void DrawEmojis(GameObject* body, const std::string& emoji, GameObject* other) override {
        requests.push_back({body, emoji, other});
    }
};

struct FakeFtueHud : FtueHudHook {
    std::vector<std::string> calls;
    void ShowFTUE(FTUECommands c) override { calls.push_back("Show " + *EnumInfoOf<FTUECommands>().NameOf(static_cast<long long>(c))); }
    void HideFTUE() override { calls.push_back("Hide"); }
};

// The pickup templates the tests place; the real ones live in data/content/templates/pickups.
inline const char* kCoinTemplate = R"({
  "name": "Coin", "layer": "Default",
  "components": [{"type": "CircleCollider2D", "radius": 0.5, "isTrigger": true},
                 {"type": "Coin", "coinValue": 3, "PopupPFX": "#Sparkle"}],
  "children": [{"name": "Art", "components": [{"type": "ShapeRenderer", "shape": "Circle"}]},
               {"name": "Glint", "components": [{"type": "ParticleSystem", "playOnAwake": false}]},
               {"name": "Sparkle", "components": [{"type": "ParticleSystem", "playOnAwake": false, "looping": false}]}]
})";
inline const char* kFoodTemplate = R"({
  "name": "Food",
  "components": [{"type": "BoxCollider2D", "size": [1, 1], "isTrigger": true},
                 {"type": "Food", "artObjects": ["#Steak", "#Apple"], "pfx": ["#SteakPuff:ParticleSystem", "#ApplePuff:ParticleSystem"]}],
  "children": [{"name": "Steak"}, {"name": "Apple"},
               {"name": "SteakPuff", "components": [{"type": "ParticleSystem", "playOnAwake": false}]},
               {"name": "ApplePuff", "components": [{"type": "ParticleSystem", "playOnAwake": false}]}]
})";
inline const char* kCageTemplate = R"({
  "name": "Cage",
  "components": [{"type": "BoxCollider2D", "size": [2, 2], "offset": [0, 1], "isTrigger": true},
                 {"type": "RescueCage", "characterLocator": "#Locator", "cageArt": "#Bars"}],
  "children": [{"name": "Locator", "position": [0, 0.2, 0]}, {"name": "Bars", "active": false}]
})";
inline const char* kSnakeTemplate = R"({"name": "Snake", "children": [{"name": "Art"}]})";
// Every kind named after itself (both coin kinds name the coin), as the shipped catalogue does;
// only some of them have a template here.
inline const char* kObstacleManagerTemplate = R"({
  "name": "ObstacleManager",
  "components": [{"type": "ObstacleManager",
                  "obstacles": ["@Snake", "@Coin", "@HangingSnake", "@JumpingFish", "@Porcupine", "@JumpingCroc",
                                "@Spider", "@SnappingCroc", "@Fireball", "@Eagle", "@FallingCrystal", "@RollingRock",
                                "@FallingRock", "@Dragon", "@AcidDragon", "@AcidFireball", "@AcidSpider", "@Coin",
                                "@Cage", "@Food", "@Campfire"]}]
})";
// Hazards with their parts; the hazards' components are added in code by the tests that need them.
inline const char* kJumpingFishTemplate = R"({"name": "JumpingFish", "children": [{"name": "Fish", "active": false}]})";
inline const char* kPorcupineTemplate = R"({
  "name": "Porcupine",
  "components": [{"type": "ObstacleArt", "savannahArt": ["#Savannah", "#Both"], "jungleArt": ["#Jungle", "#Both"],
                  "arcticArt": ["#Arctic"]},
                 {"type": "PlatformSwitcher", "meshes": ["#Sand", "#Ice", "#Leaves"]}],
  "children": [{"name": "Savannah"}, {"name": "Jungle"}, {"name": "Arctic"}, {"name": "Both"},
               {"name": "Sand"}, {"name": "Ice"}, {"name": "Leaves"},
               {"name": "Quills", "components": [{"type": "PlatformSwitcher", "meshes": ["#Quills/A", "#Quills/B", "#Quills/C"]}],
                "children": [{"name": "A"}, {"name": "B"}, {"name": "C"}]}]
})";
inline const char* kRollingRockTemplate = R"({"name": "RollingRock"})";
inline const char* kFallingRockTemplate = R"({"name": "FallingRock", "children": [{"name": "Rock", "active": false}]})";

class PickupsFixture : public RoundFixture {
protected:
    void SetUp() override {
        RoundFixture::SetUp();
        PlayerObject::ResetClassState();
        Layers::Define(kPickupLayers);
        RegisterGameComponents();
        PoolManager::Reset();
        RescueCage::GameSkinIndex = -1;
        dir.Write("content/templates/pickups/Coin.json", kCoinTemplate);
        dir.Write("content/templates/pickups/Food.json", kFoodTemplate);
        dir.Write("content/templates/pickups/Cage.json", kCageTemplate);
        dir.Write("content/templates/hazards/Snake.json", kSnakeTemplate);
        dir.Write("content/templates/hazards/JumpingFish.json", kJumpingFishTemplate);
        dir.Write("content/templates/hazards/Porcupine.json", kPorcupineTemplate);
        dir.Write("content/templates/hazards/RollingRock.json", kRollingRockTemplate);
        dir.Write("content/templates/hazards/FallingRock.json", kFallingRockTemplate);
        dir.Write("content/templates/world/ObstacleManager.json", kObstacleManagerTemplate);
        content = std::make_unique<Content>(dir.path());
        PickupSanctuaryHook::instance = &pickupSanctuary;
        EmojiRequestHook::instance = &emoji;
        FtueHudHook::instance = &ftueHud;
    }
    void TearDown() override {
        PickupSanctuaryHook::instance = nullptr;
        EmojiRequestHook::instance = nullptr;
        FtueHudHook::instance = nullptr;
        physics.reset();  // as the physics tests do: the world first, then the scene
        RoundFixture::TearDown();
        PlayerObject::ResetClassState();
        content.reset();
        PoolManager::Reset();
        RescueCage::GameSkinIndex = -1;
        // The bodies asked this test's content for their animation controllers; later tests must
        // not inherit the misses.
        AnimationLibrary::Get().Clear();
    }

    // The round with its physics world and the catalogue coin template; the run is loaded, so
    // the main runner is active (the rescue body is not, as in a round without a rescue). The
    // roster does not run the body along, so it stays where a test puts it.
    void BuildRound(std::function<void()> before = {}) {
        Build([&] {
            PhysicsSettings settings;
            settings.gravity = {0, 0};
            const int player = Layers::NameToLayer("Player");
            settings.SetCollides(player, player, false);  // the two animals pass through each other
            physics = std::make_unique<PhysicsWorld>(*scene, settings);
            auto makeBody = [](GameObject* g, int playerID, Vector3 at) {
                g->SetLayer("Player");
                g->transform()->SetPosition(at);
                g->AddComponent<BoxCollider2D>()->SetSize({0.9f, 0.9f});
                g->AddComponent<Rigidbody2D>();
                auto* body = g->AddComponent<PlayerObject>();
                body->playerID = playerID;
                body->myTurn = playerID == 1;
                return body;
            };
            rescueBody = makeBody(rescue.object, 2, {-50, 0, 0});
            runnerBody = makeBody(runner.object, 1, {-40, 0, 0});
            rescueBody->otherPlayerObject = runnerBody;
            runnerBody->otherPlayerObject = rescueBody;
            roster->runSpeed = 0.0f;
            game->PlatformCoin = "Coin";
            if (before) before();
        });
        Frame();
        game->LoadGame(Environments::SAVANNAH);
        Wear(runnerBody, "Achiles");
        Wear(rescueBody, "Zebra");
        course = scene->CreateGameObject("Course");
    }
    // The rescue body joins the run, as during a rescue. Before its first frame it hides itself
    // (it waits for a rescue), so it is shown again after that frame.
    void ShowRescueBody() {
        rescue.object->SetActive(true);
        Steps();
        rescue.object->SetActive(true);
    }
    void Wear(PlayerObject* body, const std::string& character) {
        const GameSkin* skin = roster->GetSkinByName(character);
        ASSERT_NE(skin, nullptr) << character;
        body->SetCurrentSkin(*skin);
    }
    // The obstacle catalogue, from its template.
    ObstacleManager* BuildManager() {
        GameObject* tpl = content->Template("ObstacleManager");
        EXPECT_NE(tpl, nullptr);
        GameObject* copy = scene->Instantiate(tpl);
        return copy ? copy->GetComponent<ObstacleManager>() : nullptr;
    }
    GameObject* Template(const std::string& name) {
        GameObject* tpl = content->Template(name);
        EXPECT_NE(tpl, nullptr) << name;
        return tpl;
    }

    // Physics frames at the fixed step, so each frame runs one step.
    void Steps(int n = 1) {
        for (int i = 0; i < n; ++i) scene->Frame(Time::fixedDeltaTime);
    }
    // Puts a body (any object with a collider) at a point and lets physics see it there.
    void MoveTo(GameObject* body, Vector2 at, int steps = 2) {
        body->transform()->SetPosition({at.x, at.y, 0});
        Steps(steps);
    }
    // An object with a box and a body on another layer.
    GameObject* Stranger(const std::string& layer) {
        GameObject* g = scene->CreateGameObject("Stranger");
        g->SetLayer(layer);
        g->AddComponent<BoxCollider2D>()->SetSize({1, 1});
        g->AddComponent<Rigidbody2D>()->SetGravityScale(0.0f);
        g->transform()->SetPosition({-60, 0, 0});
        return g;
    }
    GameObject* Ground(Vector2 at, Vector2 size) {
        GameObject* g = scene->CreateGameObject("Ground");
        g->SetLayer("Ground");
        g->transform()->SetPosition({at.x, at.y, 0});
        g->AddComponent<BoxCollider2D>()->SetSize(size);
        return g;
    }
    std::vector<std::string> Warnings() const {
        std::vector<std::string> out;
        for (const auto& l : LogSystem::Since(logStart, LogLevel::Warning)) out.push_back(l.text);
        return out;
    }
    int LinesContaining(const std::string& text) const {
        int n = 0;
        for (const auto& l : Warnings()) n += l.find(text) != std::string::npos;
        return n;
    }

    std::unique_ptr<Content> content;
    std::unique_ptr<PhysicsWorld> physics;
    FakePickupSanctuary pickupSanctuary;
    FakeEmoji emoji;
    FakeFtueHud ftueHud;
    GameObject* course = nullptr;
    PlayerObject *runnerBody = nullptr, *rescueBody = nullptr;
};

}  // namespace tw::test
