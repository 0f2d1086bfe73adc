/*
 * Checks how owned characters are unlocked, saved and loaded again. SkinManager keeps the owned
 * names in a static list, which SavePurchases writes to the "Players" key joined by '+' and
 * LoadOwnedList reads back once. The fixture supplies a small catalogue through the hooks, which
 * also record events, refreshes and pool removals for the tests to count. The last test runs two
 * managers in a scene to check which one stays.
 */
#include <gtest/gtest.h>

#include "platform/scene/scene.h"
#include "platform/store/prefs.h"
#include "progression/skin_manager.h"
#include "recording_hooks.h"

namespace tw::test {
namespace {

class SkinManagerTest : public ProgressionFixture {
protected:
    void SetUp() override {
        ProgressionFixture::SetUp();
        // The size before each push serves as the index, giving 0 to 3. "Sol" appears twice on
        // purpose, at 1 and 3, for the unlock by name; only the first is made rare and arctic.
        for (const char* n : {"Donny", "Sol", "Amber", "Sol"}) catalogue.push_back(Skin(n, static_cast<int>(catalogue.size())));
        catalogue[1].rarity = RarityLevel::RARE;
        catalogue[1].environmentFoundIn = Environments::ARCTIC;
        hooks.catalogue = &catalogue;
    }
    std::vector<GameSkin> catalogue;
};

TEST_F(SkinManagerTest, RepeatedUnlockDoesEverythingButAddTheNameAgain) {
    const GameSkin& sol = catalogue[1];
    EXPECT_TRUE(SkinManager::UnlockChar(sol));
    // Both keys are reset so that the checks below show the second call writing them again, even
    // though it returns false.
    Prefs::SetInt("NewCharacter", 0);
    Prefs::SetInt("IsUnlockedSol", 0);
    EXPECT_FALSE(SkinManager::UnlockChar(sol));

    EXPECT_EQ(SkinManager::unlockedCharacters, (std::vector<std::string>{"Sol"}));
    EXPECT_TRUE(sol.IsUnlocked());
    EXPECT_EQ(Prefs::GetInt("NewCharacter"), 1);
    EXPECT_EQ(hooks.newCharacterShown, 2);
    EXPECT_EQ(hooks.incomeRefreshes, 2);
    ASSERT_EQ(hooks.events.size(), 2u);
    for (const auto& [event, params] : hooks.events) {
        EXPECT_EQ(event, "character_collected");
        // The pairs are compared as a vector, so their order matters as well as their text.
        EXPECT_EQ(params, (std::vector<std::pair<std::string, std::string>>{
                              {"name", "Sol"}, {"rarity", "RARE"}, {"habitat", "ARCTIC"}}));
    }
    // The list reaches the store only when saved.
    EXPECT_EQ(Prefs::GetString("Players"), "");
}

TEST_F(SkinManagerTest, AListedNameWithBlanksCountsAsOwned) {
    SkinManager::unlockedCharacters = {" Amber "};
    EXPECT_FALSE(SkinManager::UnlockChar(catalogue[2]));
    EXPECT_EQ(SkinManager::unlockedCharacters.size(), 1u);
}

TEST_F(SkinManagerTest, UnlockByNameMatchesExactlyAndLeavesThePoolsOnlyWhenNew) {
    SkinManager::UnlockChar("sol");
    SkinManager::UnlockChar("Sol ");
    EXPECT_TRUE(SkinManager::unlockedCharacters.empty());
    SkinManager::UnlockChar("Sol");
    // Two entries share the name: both are unlocked, only the first adds the name.
    EXPECT_EQ(SkinManager::unlockedCharacters, (std::vector<std::string>{"Sol"}));
    // The first "Sol" is new and leaves the pools by its index 1. By the time index 3 is unlocked
    // the name is listed, so it sends its event but removes nothing.
    EXPECT_EQ(hooks.removed, (std::vector<int>{1}));
    EXPECT_EQ(hooks.events.size(), 2u);
    SkinManager::UnlockChar("Sol");
    EXPECT_EQ(hooks.removed, (std::vector<int>{1}));
}

TEST_F(SkinManagerTest, SavesTheListJoinedWithoutATrailingPlus) {
    // Plain joining would give "Sol+Amber+"; the plus at the end is cut before storing.
    SkinManager::unlockedCharacters = {"Sol", "Amber+"};
    SkinManager::SavePurchases();
    EXPECT_EQ(Prefs::GetString("Players"), "Sol+Amber");
    SkinManager::unlockedCharacters.clear();
    SkinManager::SavePurchases();
    // The default "x" would come back if the key were absent, so this shows that an empty list is
    // really written.
    EXPECT_EQ(Prefs::GetString("Players", "x"), "");
}

TEST_F(SkinManagerTest, LoadingSkipsBlankEntriesKeepsOrderAndGrantsTheAlwaysOwned) {
    // Donny, the always-owned character, goes to the end unless already listed, in which case he
    // keeps his place. In "+Sol+ +Sol+Amber" the empty and blank entries and the second Sol drop
    // out. A lone "+" holds no name but still counts as a stored list, so Donny is granted.
    struct Case {
        const char* stored;
        std::vector<std::string> list;
    } cases[] = {
        {"Sol", {"Sol", "Donny"}},
        {"Amber++Sol+++", {"Amber", "Sol", "Donny"}},
        {"+Sol+ +Sol+Amber", {"Sol", "Amber", "Donny"}},
        {"Donny+Sol", {"Donny", "Sol"}},
        {"+", {"Donny"}},
    };
    for (const auto& c : cases) {
        // Forget is needed because a finished load blocks the next one. DeleteAll clears the
        // unlock flags too, so "Donny+Sol" shows that loading sets the flag even for a name
        // already in the list.
        SkinManager::Forget();
        Prefs::DeleteAll();
        Prefs::SetString("Players", c.stored);
        SkinManager::LoadOwnedList();
        EXPECT_EQ(SkinManager::unlockedCharacters, c.list) << c.stored;
        EXPECT_TRUE(SkinManager::hasLoaded);
        EXPECT_TRUE(catalogue[0].IsUnlocked()) << c.stored;
    }
}

TEST_F(SkinManagerTest, NothingOwnedMeansNoGrantAndATryAgainLater) {
    // With nothing stored, hasLoaded stays false, and that is what lets the second call below read
    // the store.
    SkinManager::LoadOwnedList();
    EXPECT_FALSE(SkinManager::hasLoaded);
    EXPECT_TRUE(SkinManager::unlockedCharacters.empty());
    EXPECT_FALSE(catalogue[0].IsUnlocked());
    EXPECT_TRUE(hooks.events.empty());

    Prefs::SetString("Players", "Amber");
    SkinManager::LoadOwnedList();
    EXPECT_EQ(SkinManager::unlockedCharacters, (std::vector<std::string>{"Amber", "Donny"}));
    // Once loaded, later changes of the store are not read again in this process.
    Prefs::SetString("Players", "Sol");
    SkinManager::LoadOwnedList();
    EXPECT_EQ(SkinManager::unlockedCharacters, (std::vector<std::string>{"Amber", "Donny"}));
}

TEST_F(SkinManagerTest, TheNamedCharactersAreNotOwnedWithoutACatalogue) {
    // Without a catalogue there is no record to grant, so Donny is not added, but the stored names
    // still load and the load counts as done.
    hooks.catalogue = nullptr;
    Prefs::SetString("Players", "Sol");
    SkinManager::LoadOwnedList();
    EXPECT_EQ(SkinManager::unlockedCharacters, (std::vector<std::string>{"Sol"}));
    EXPECT_TRUE(SkinManager::hasLoaded);
}

TEST_F(SkinManagerTest, ASecondManagerRemovesItselfAndTheFirstLoads) {
    Prefs::SetString("Players", "Sol");
    {
        // The inner block destroys the scene before the last check, which expects the static
        // instance to be cleared along with its manager. The pointer named first must not be used
        // after it.
        Scene scene;
        auto* first = scene.CreateGameObject("A")->AddComponent<SkinManager>();
        GameObject* b = scene.CreateGameObject("B");
        b->AddComponent<SkinManager>();
        scene.Frame(1.0f / 60.0f);
        EXPECT_EQ(SkinManager::instance, first);
        EXPECT_EQ(b->GetComponent<SkinManager>(), nullptr);
        EXPECT_EQ(SkinManager::unlockedCharacters, (std::vector<std::string>{"Sol", "Donny"}));
    }
    EXPECT_EQ(SkinManager::instance, nullptr);
}

}  // namespace
}  // namespace tw::test
