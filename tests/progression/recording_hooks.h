#pragma once
// Hooks that answer from tables and record what the catalogue told the rest of the game.
#include <string>
#include <utility>
#include <vector>

#include "platform/store/prefs.h"
#include "progression/progression_hooks.h"
#include "progression/skin_manager.h"

namespace tw::test {

struct RecordingHooks : ProgressionHooks {
    std::vector<int> food{10, 25, 0};
    std::vector<std::string> common{"common0", "common1", "common2"};
    // Borrowed, not owned: the test must keep the vector alive while the hooks are installed. Null
    // means there is no catalogue.
    std::vector<GameSkin>* catalogue = nullptr;
    int coins = 0;

    std::vector<FoodDisplay> published;
    std::vector<std::pair<std::string, std::vector<std::pair<std::string, std::string>>>> events;
    std::vector<int> removed, refreshed;
    int newCharacterShown = 0, incomeRefreshes = 0, coinWrites = 0;

    std::vector<GameSkin>* Catalogue() override { return catalogue; }
    int FoodRequiredForLevel(int age) override {
        // Ages outside the table need 0, so a test may shorten the table without reading past its
        // end.
        return age >= 0 && age < static_cast<int>(food.size()) ? food[static_cast<size_t>(age)] : 0;
    }
    // Unlike the food lookup, at() throws for an age outside the table.
    std::string CommonAnimator(int age) override { return common.at(static_cast<size_t>(age)); }
    int Coins() override { return coins; }
    void SetCoins(int c) override {
        coins = c;
        // Counts every call, even one that leaves the balance unchanged, so a test can show that
        // no write took place.
        ++coinWrites;
    }
    void PublishFood(const FoodDisplay& d) override { published.push_back(d); }
    void ShowNewCharacter() override { ++newCharacterShown; }
    void RefreshIncomeAllRates() override { ++incomeRefreshes; }
    void RemoveCharacterFromUnlockables(int index) override { removed.push_back(index); }
    void RefreshCharacterDetails(int index) override { refreshed.push_back(index); }
    void Analytics(const std::string& e, const std::vector<std::pair<std::string, std::string>>& p) override {
        events.emplace_back(e, p);
    }
};

// A clean store, the recording hooks installed and the owned list forgotten.
class ProgressionFixture : public ::testing::Test {
protected:
    void SetUp() override {
        Prefs::DeleteAll();
        SkinManager::Forget();
        ProgressionHooks::Install(&hooks);
    }
    void TearDown() override {
        // Must happen before the fixture is destroyed: the installed pointer refers to its hooks
        // member and would dangle.
        ProgressionHooks::Install(nullptr);
        SkinManager::Forget();
        Prefs::DeleteAll();
    }
    static GameSkin Skin(std::string name, int index = 0) {
        GameSkin s;
        s.name = std::move(name);
        s.SetIndex(index);
        return s;
    }
    RecordingHooks hooks;
};

}  // namespace tw::test
