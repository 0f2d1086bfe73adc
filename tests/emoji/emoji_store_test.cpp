// The stored collected-emoji list: how it is read, merged and written, and the trophies it enables.
#include <gtest/gtest.h>

#include "emoji/emoji_handler.h"
#include "emoji/emoji_trophy_panel.h"
#include "platform/gui/button.h"
#include "platform/scene/scene.h"
#include "platform/store/prefs.h"

namespace tw::test {
namespace {

// Checks the string under "EmojiUnlocked" from its parsing to its use. StoredNames splits it,
// SaveEmojis merges it with the static set allCollectedEmoji and writes it back, and the trophy
// panel reads it on activation to enable the matching buttons. Both the store and the handler's
// class state outlive a test, so this fixture clears them before and after, and the panel's
// fixture inherits that.
class EmojiStoreTest : public ::testing::Test {
protected:
    void SetUp() override {
        Prefs::DeleteAll();
        EmojiHandler::ResetClassState();
    }
    void TearDown() override {
        Prefs::DeleteAll();
        EmojiHandler::ResetClassState();
    }
};

// Repeats and order are kept by the reader: "Coin+Coin+" gives Coin twice. Removing repeats is the
// work of SaveEmojis.
TEST_F(EmojiStoreTest, StoredNamesDropTheTrailingPlusAndEmptyParts) {
    struct Case {
        const char* stored;
        std::vector<std::string> names;
    } cases[] = {{"", {}},
                 {"+", {}},
                 {"Coin", {"Coin"}},
                 {"Coin+", {"Coin"}},
                 {"Coin++", {"Coin"}},
                 {"Coin+MoneyBag", {"Coin", "MoneyBag"}},
                 {"Coin+Coin+", {"Coin", "Coin"}},
                 {"+Confetti", {"Confetti"}}};
    for (const Case& c : cases) EXPECT_EQ(EmojiHandler::StoredNames(c.stored), c.names) << '"' << c.stored << '"';
}

// The written names come out in sorted order whatever their source: a stored MoneyBag with Coin
// and Confetti collected gives "Coin+Confetti+MoneyBag".
TEST_F(EmojiStoreTest, SavingMergesWithTheStoredListAndStoresEachNameOnce) {
    struct Case {
        const char* stored;  // nullptr: absent
        std::set<std::string> collected;
        const char* written;
    } cases[] = {{nullptr, {}, ""},
                 {nullptr, {"Coin"}, "Coin"},
                 {"Coin+Coin+", {}, "Coin"},
                 {"Coin+Coin+", {"Coin"}, "Coin"},
                 {"MoneyBag+", {"Coin", "Confetti"}, "Coin+Confetti+MoneyBag"}};
    for (const Case& c : cases) {
        // Without this the list written by one case would be merged into the next, and a null case
        // would not start with the key absent.
        Prefs::DeleteAll();
        EmojiHandler::allCollectedEmoji = c.collected;
        if (c.stored) Prefs::SetString("EmojiUnlocked", c.stored);
        EmojiHandler::SaveEmojis();
        // The default tells a key that was not written from one written empty: saving nothing must
        // still store "".
        EXPECT_EQ(Prefs::GetString("EmojiUnlocked", "<absent>"), c.written) << (c.stored ? c.stored : "absent");
    }
}

class TrophyPanelTest : public EmojiStoreTest {
protected:
    Scene scene{"trophies"};
    GameObject* panel = nullptr;
    std::vector<EmojiTrophy*> trophies;

    // Leaves the panel inactive. A test stores its names first and then activates the panel, since
    // the list is read at that moment.
    void Build() {
        panel = scene.CreateGameObject("TrophyPanel");
        panel->SetActive(false);
        auto* p = panel->AddComponent<EmojiTrophyPanel>();
        // Off, because the tests open and close the panel themselves through its active flag.
        p->hideOnStart = false;
        GameObject* info = scene.CreateGameObject("Info", panel->transform());
        auto* card = info->AddComponent<EmojiTrophyInfo>();
        for (const char* name : {"Coin", "MoneyBag", "Confetti"}) {
            GameObject* g = scene.CreateGameObject(name, panel->transform());
            auto* t = g->AddComponent<EmojiTrophy>();
            t->emojiName = name;
            t->unlockText = std::string("how to win ") + name;
            t->button = g->AddComponent<tw::Button>();
            // All three trophies share one card, so a press on any of them fills the same object.
            t->infoPanel = card;
            t->lockedCover = scene.CreateGameObject("Locked", g->transform());
            p->trophies.emplace_back(t);
            trophies.push_back(t);
        }
    }
    // The flags follow the order of creation: Coin, MoneyBag, Confetti.
    std::vector<bool> Enabled() const {
        std::vector<bool> out;
        for (EmojiTrophy* t : trophies) out.push_back(t->button->interactable);
        return out;
    }
};

TEST_F(TrophyPanelTest, WithNothingStoredEveryTrophyIsDisabled) {
    Build();
    panel->SetActive(true);
    EXPECT_EQ(Enabled(), (std::vector<bool>{false, false, false}));
    for (EmojiTrophy* t : trophies) EXPECT_TRUE(t->lockedCover->activeSelf());
}

TEST_F(TrophyPanelTest, AStoredNameEnablesItsTrophyOnceEachTimeThePanelOpens) {
    // A repeated name is read as it stands, so unlockedEmoji holds two entries although one trophy
    // is enabled.
    Prefs::SetString("EmojiUnlocked", "Coin+Coin+");
    Build();
    panel->SetActive(true);
    EXPECT_EQ(Enabled(), (std::vector<bool>{true, false, false}));
    EXPECT_FALSE(trophies[0]->lockedCover->activeSelf());
    EXPECT_EQ(EmojiTrophyPanel::unlockedEmoji, (std::vector<std::string>{"Coin", "Coin"}));
    // Pressing an enabled trophy shows its card; one press adds one listener only.
    trophies[0]->button->onClick.Invoke();
    EXPECT_TRUE(trophies[0]->infoPanel->gameObject()->activeSelf());
    panel->SetActive(false);
    // Changed while the panel is closed, so Confetti can be enabled by the second opening alone.
    Prefs::SetString("EmojiUnlocked", "Coin+Confetti");
    panel->SetActive(true);
    EXPECT_EQ(Enabled(), (std::vector<bool>{true, false, true})) << "read again on every opening";
    // The press above left the card active inside the closed panel, so opening the panel has to
    // hide it.
    EXPECT_FALSE(trophies[0]->infoPanel->gameObject()->activeSelf()) << "a fresh opening shows no card";
}

}  // namespace
}  // namespace tw::test
