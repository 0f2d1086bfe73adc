/*
 * Sets up and clears the shared state that sanctuary tests run on, and builds the scene they act
 * on. SetUp wipes stored values, the clock shift and class-wide state, then installs hooks that
 * point at the test's own catalogue. A test adds its animals, writes any stored values that
 * loading should find, and then calls Build, which leaves `manager` pointing into the scene.
 * TearDown clears the same state again, so one test's levels, coins or shifted clock can't reach
 * the next.
 */
#pragma once
// A sanctuary built in code: the manager with small tuning tables and the three habitats in swipe
// order (savannah, jungle, arctic), each with five levels of art and three coin piles, over a
// catalogue the test writes.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "platform/scene/game_object.h"
#include "platform/scene/scene.h"
#include "platform/store/prefs.h"
#include "progression/game_skin.h"
#include "progression/skin_manager.h"
#include "progression/recording_hooks.h"
#include "sanctuary/habitat.h"
#include "sanctuary/sanctuary_camera_manager.h"
#include "sanctuary/sanctuary_manager.h"
#include "sanctuary/ui_main_menu.h"
#include "platform/base/clock.h"

namespace tw::test {

class SanctuaryFixture : public ::testing::Test {
protected:
    void SetUp() override {
        Prefs::DeleteAll();
        SkinManager::Forget();
        Clock::ResetShift();
        SanctuaryCameraManager::ResetClassState();
        UIMainMenu::ResetClassState();
        hooks.catalogue = &catalogue;
        ProgressionHooks::Install(&hooks);
    }
    void TearDown() override {
        // The scene goes first, while the hooks, prefs and skins its components may use on the way
        // out are still in place.
        scene.reset();
        ProgressionHooks::Install(nullptr);
        SkinManager::Forget();
        Prefs::DeleteAll();
        Clock::ResetShift();
        UIMainMenu::ResetClassState();
        SanctuaryCameraManager::ResetClassState();
    }

    // One catalogue entry; `owned` stores it as unlocked.
    GameSkin& Add(const std::string& name, Environments env, RarityLevel rarity, bool owned = false, int age = 0) {
        GameSkin s;
        s.name = name;
        s.environmentFoundIn = env;
        s.rarity = rarity;
        s.levelModels = {"lion_cub", "lion_teen", "lion"};
        // The index is the entry's place in the catalogue, so a test can look up a drawn index
        // directly. The unlock and the age are set on the stored copy, after the push.
        s.SetIndex(static_cast<int>(catalogue.size()));
        catalogue.push_back(s);
        if (owned) catalogue.back().SetIsUnlocked(true);
        if (age) catalogue.back().SetCurrentAge(age);
        // The reference lasts until the next Add, which may move the vector's entries.
        return catalogue.back();
    }

    void Build() {
        scene = std::make_unique<Scene>("sanctuary");
        scene->MakeCurrent();
        // Suspended, so that the tuning tables, habitats, art and piles below are filled in before
        // FinishConstruction completes the object.
        GameObject* root = scene->CreateSuspended("Sanctuary");
        manager = root->AddComponent<SanctuaryManager>();
        manager->habitatUpgradeCosts = {100, 200, 400, 800};
        manager->maxIncomePerLevel = {100, 200, 400, 800, 1600, 3200};
        manager->numCharsPerHabitatInitial = 2;
        manager->numCharsPerHabitatUpdate = 2;
        manager->incomePerHourPerAge = {30, 60, 120};
        manager->charAnimController.clear();
        const std::pair<const char*, Environments> kinds[] = {
            {"Savannah", Environments::SAVANNAH}, {"Jungle", Environments::JUNGLE}, {"Arctic", Environments::ARCTIC}};
        for (auto [name, env] : kinds) {
            GameObject* h = scene->CreateGameObject(name, root->transform());
            auto* habitat = h->AddComponent<Habitat>();
            habitat->environment = env;
            for (int i = 0; i < 5; ++i)
                habitat->upgradeArt.emplace_back(scene->CreateGameObject("Level" + std::to_string(i), h->transform()));
            for (const char* pile : {"Small", "Medium", "Large"})
                habitat->coinPiles.emplace_back(scene->CreateGameObject(pile, h->transform()));
            habitat->characterHolder = Ref<GameObject>(scene->CreateGameObject("CharacterHolder", h->transform()));
            manager->habitats.emplace_back(habitat);
        }
        scene->FinishConstruction(root);
    }

    Habitat& At(int i) { return *manager->habitats[static_cast<size_t>(i)]; }

    RecordingHooks hooks;
    std::vector<GameSkin> catalogue;
    std::unique_ptr<Scene> scene;
    // Owned by the scene; null until Build.
    SanctuaryManager* manager = nullptr;
};

}  // namespace tw::test
