#pragma once
// A course built in code: kit templates in an asset scene, a live ground spawner with the roster
// that keeps the score, and helpers to move the run forward by raising the score.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "core/game_controller.h"
#include "core/player_controller.h"
#include "platform/base/log.h"
#include "platform/base/random.h"
#include "platform/scene/scene.h"
#include "platform/scene/time.h"
#include "platform/store/prefs.h"
#include "progression/skin_manager.h"
#include "util/pool_manager.h"
#include "world/ground_spawner.h"
#include "world/kit.h"

namespace tw::test {

class CourseFixture : public ::testing::Test {
protected:
    void SetUp() override {
        Prefs::DeleteAll();
        SkinManager::Forget();
        GameController::ResetClassState();
        PlayerController::ResetClassState();
        GroundSpawner::ResetClassState();
        PoolManager::Reset();
        Random::InitState(11);
        GroundSpawner::SetFtueLevelPlayed(true);  // the tutorial is behind us unless a test says otherwise
        GameController::currentState = GameStates::SOR;
        GameController::CurrentEnvironment = Environments::SAVANNAH;
        logStart = LogSystem::LastSeq();
    }
    void TearDown() override {
        scene.reset();
        PoolManager::Reset();
        GroundSpawner::ResetClassState();
        GameController::ResetClassState();
        PlayerController::ResetClassState();
        SkinManager::Forget();
        Prefs::DeleteAll();
    }

    // A kit template: a Kit root, one ground box along its length and an "EndPoint" at
    // (length, rise) from its origin.
    GameObject* KitTemplate(const std::string& name, float length, float rise = 0.0f, bool withEndPoint = true) {
        GameObject* root = assets.CreateGameObject(name);
        root->AddComponent<Kit>();
        if (withEndPoint) {
            GameObject* end = assets.CreateGameObject("EndPoint", root->transform());
            end->transform()->SetLocalPosition({length, rise, 0.0f});
        }
        return root;
    }

    // The live spawner (under "Course") and the roster; `configure` fills the editor data
    // before the objects wake.
    GroundSpawner* Build(const std::function<void(GroundSpawner&)>& configure) {
        scene.reset();  // the old roster and spawner go first
        scene = std::make_unique<Scene>("course");
        scene->MakeCurrent();
        GameObject* round = scene->CreateSuspended("Round");
        roster = round->AddComponent<PlayerController>();
        GameSkin skin;
        skin.name = "Achiles";
        skin.initiallyUnlocked = true;
        skin.levelModels = {"m0", "m1", "m2"};
        roster->skinInfo = {skin};
        scene->FinishConstruction(round);

        GameObject* course = scene->CreateSuspended("Course");
        spawner = course->AddComponent<GroundSpawner>();
        spawner->preSpawnedKits = 3;
        spawner->platformSpawnDistance = 0.0f;
        spawner->platformLingeringDistance = 20.0f;
        configure(*spawner);
        scene->FinishConstruction(course);
        Frame();  // the roster's first frame sets the score to 0
        return spawner;
    }

    PlatformDifficultyContainer Tier(float start, float stop, std::vector<GameObject*> templates) {
        PlatformDifficultyContainer tier;
        tier.startSpawningScore = start;
        tier.stopSpawningScore = stop;
        for (GameObject* t : templates) tier.junglePlatforms.emplace_back(t);
        return tier;
    }

    void Frame() { scene->Frame(1.0f / 60.0f); }
    void SetScore(int score) { roster->m_score = score; }
    // Raises the score one world unit per frame until the run stands at x; `each` runs after
    // every frame.
    void RunTo(float x, const std::function<void()>& each = {}) {
        while (roster->m_score < static_cast<int>(x * 10.0f)) {
            SetScore(roster->m_score + 10);
            Frame();
            if (each) each();
        }
    }

    // Names of the pieces on the course, left to right.
    std::vector<std::string> Course() const {
        std::vector<std::string> out;
        for (GameObject* g : spawner->ActivePieces()) out.push_back(g->name());
        return out;
    }
    static float EndOf(GameObject* piece) {
        Transform* end = piece->transform()->Find("EndPoint");
        return end ? end->position().x : piece->transform()->position().x;
    }
    int Logged(const std::string& text) const {
        int n = 0;
        for (const auto& line : LogSystem::Since(logStart))
            if (line.text.find(text) != std::string::npos) ++n;
        return n;
    }

    std::unique_ptr<Scene> scene;
    Scene assets{"assets", Scene::Kind::Assets};
    PlayerController* roster = nullptr;
    GroundSpawner* spawner = nullptr;
    uint64_t logStart = 0;
};

}  // namespace tw::test
