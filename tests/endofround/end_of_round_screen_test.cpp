// The end-of-round screen in a small round built in code: the jackpot countdown over a run of
// screen openings and closings, the spin's coins, and the purchase's coin checks.
#include <gtest/gtest.h>

#include "core/round_fixture.h"
#include "endofround/end_of_round.h"
#include "endofround/jackpot.h"
#include "platform/gui/button.h"
#include "platform/gui/text_label.h"
#include "progression/skin_manager.h"
#include "ui/enable_switch.h"

namespace tw::test {
namespace {

// Opens and closes an end-of-round screen inside the round fixture, calls its button handlers
// directly and reads the coins, the stored keys and what the hooks recorded. This fake stands in
// for the adverts and answers within the call, so a payout can be checked on the next line. The
// jackpot countdown lives in the stored JackpotTurns value and is carried from one opening to the
// next. Stored values and the number of rounds played have to be set before an opening, because
// the screen takes them in then.
struct FakeAds : AdsHook {
    bool fill = true;
    std::vector<std::string> shown;
    void Init() override {}
    bool RewardedReady() const override { return fill; }
    bool InterstitialReady() const override { return fill; }
    // Records the placement even when the video fails, then calls one callback at most: success
    // with a fill, failure without.
    void ShowRewarded(const std::string& placement, std::function<void()> onSuccess,
                      std::function<void()> onFailure) override {
        shown.push_back(placement);
        if (fill && onSuccess) onSuccess();
        if (!fill && onFailure) onFailure();
    }
};

class EndOfRoundScreenTest : public RoundFixture {
protected:
    void SetUp() override {
        RoundFixture::SetUp();
        AdsHook::instance = &ads;
    }
    void TearDown() override {
        RoundFixture::TearDown();
        // The hook pointer is static and ads is a member of the fixture, so without this it would
        // point at a destroyed object after the test.
        AdsHook::instance = nullptr;
    }
    // The round, then the screen (inactive: each activation is one opening) with a jackpot button,
    // three wheel windows and the multiplier table.
    void BuildScreen(std::vector<JackPotVars> table = {{3, 100}}) {
        Build();
        Frame();
        screen = scene->CreateSuspended("EOR");
        // Switched off before the components are added, so that finishing the construction is not
        // itself an opening and the first Open counts as the first.
        screen->SetActive(false);
        eor = screen->AddComponent<EndOfRound>();
        Jackpot* jackpot = screen->AddComponent<Jackpot>();
        // The default table has a single row, so a spin can end on x3 alone and the tests need no
        // control over the draw.
        jackpot->jackpotMultiples = std::move(table);
        GameObject* button = scene->CreateGameObject("Jackpot", screen->transform());
        eor->jackPotButton = button->AddComponent<Button>();
        for (int i = 0; i < 3; ++i)
            eor->MultiplierTextContainers.push_back(
                scene->CreateGameObject("Window " + std::to_string(i), screen->transform())->AddComponent<Text>());
        eor->turnsBetweenJackpot = 10;
        scene->FinishConstruction(screen);
        // At 0 the screen would treat this as the first round ever and start a full countdown,
        // overriding the stored one.
        GameController::totalRoundsPlayed = 1;
    }
    // One call is one step of the countdown. The screen must be inactive beforehand, or SetActive
    // changes nothing.
    void Open() {
        screen->SetActive(true);
        Frame();
    }
    void Close() {
        screen->SetActive(false);
        Frame();
    }
    // Both flags matter: with no video the button is hidden, while after a spin it is merely not
    // interactable.
    bool JackpotOffered() const { return eor->jackPotButton->gameObject()->activeSelf() && eor->jackPotButton->interactable; }

    FakeAds ads;
    GameObject* screen = nullptr;
    EndOfRound* eor = nullptr;
};

TEST_F(EndOfRoundScreenTest, AfterASpinTheJackpotComesBackOnTheTenthOpening) {
    BuildScreen();
    // An opening takes one turn off, so 1 becomes 0 and the jackpot is on offer at once.
    StoredKeys::WriteInt(StoredKeys::JackpotTurns, 1);
    roster->coinsCollectedThisRound = 0;
    // Raising the total also raises the round's own count, as the next line confirms.
    game->SetCoinParam(40);  // the round brought 40 coins
    ASSERT_EQ(roster->coinsCollectedThisRound, 40);
    Open();
    ASSERT_TRUE(JackpotOffered());
    eor->JackpotbuttonPress();
    eor->Yes();
    EXPECT_EQ(ads.shown, std::vector<std::string>{"default"});
    // The 40 coins are already in the total once, so the spin adds 2 x 40 = 80 and 40 becomes 120.
    EXPECT_EQ(game->CoinParam(), 120) << "x3: the round's 40 coins are counted three times";
    // The middle one of the three windows shows the result.
    EXPECT_EQ(eor->MultiplierTextContainers[1]->text, "X 3");
    EXPECT_FALSE(eor->jackPotButton->interactable) << "one spin per offer";
    Close();
    EXPECT_EQ(StoredKeys::ReadInt(StoredKeys::JackpotTurns), 10) << "a spin restarts the full countdown";

    std::vector<int> stored;
    for (int opening = 1; opening <= 9; ++opening) {
        Open();
        EXPECT_FALSE(JackpotOffered()) << "opening " << opening;
        Close();
        stored.push_back(StoredKeys::ReadInt(StoredKeys::JackpotTurns));
    }
    // The first opening after the spin turns 10 into 9 and the ninth leaves 1, so the tenth is the
    // one that reaches 0.
    EXPECT_EQ(stored, (std::vector<int>{9, 8, 7, 6, 5, 4, 3, 2, 1}));
    roster->coinsCollectedThisRound = 5;
    Open();
    EXPECT_TRUE(JackpotOffered()) << "the tenth opening offers it again";
    Close();
    EXPECT_EQ(StoredKeys::ReadInt(StoredKeys::JackpotTurns), 0);
    Open();
    EXPECT_TRUE(JackpotOffered()) << "a countdown at 0 keeps offering it until it is spun";
}

TEST_F(EndOfRoundScreenTest, TheFirstRoundEverStartsAFullCountdownAndNoVideoHidesTheButton) {
    BuildScreen();
    GameController::totalRoundsPlayed = 0;
    // Would put the jackpot on offer at this opening if the stored value were used; the expected
    // 10 shows that it is not.
    StoredKeys::WriteInt(StoredKeys::JackpotTurns, 1);
    Open();
    EXPECT_EQ(eor->turnsUntilJackpot, 10);
    EXPECT_FALSE(JackpotOffered());
    Close();
    // The countdown at 0 and three rounds played would otherwise allow the offer, so the missing
    // hook alone has to hide the button.
    AdsHook::instance = nullptr;
    StoredKeys::WriteInt(StoredKeys::JackpotTurns, 0);
    GameController::totalRoundsPlayed = 3;
    Open();
    EXPECT_FALSE(eor->jackPotButton->gameObject()->activeSelf()) << "no video, no jackpot button";
}

TEST_F(EndOfRoundScreenTest, ASpinWithoutRoundCoinsIsRefusedAndAFailedVideoPaysNothing) {
    BuildScreen();
    StoredKeys::WriteInt(StoredKeys::JackpotTurns, 0);
    game->SetCoinParam(50);
    // Has to follow SetCoinParam, which adds to the round's count as well.
    roster->coinsCollectedThisRound = 0;
    Open();
    eor->JackpotbuttonPress();
    EXPECT_FALSE(eor->jackPotPanel) << "no panel in this screen; nothing opened, nothing broke";
    // Now there are coins to multiply, so the failed video is the one reason left for paying
    // nothing.
    roster->coinsCollectedThisRound = 20;
    ads.fill = false;
    eor->Yes();
    EXPECT_EQ(game->CoinParam(), 50);
    EXPECT_EQ(eor->turnsUntilJackpot, 0) << "the countdown is kept for a next try";
}

TEST_F(EndOfRoundScreenTest, TwoPressesOfTheBuyButtonHalfASecondApartOpenTheOfferOnce) {
    BuildScreen();
    Open();
    game->SetCoinParam(1500);
    for (int i = 0; i < 60; ++i) Frame();  // the button's clock is past its second
    // The round's coins serve as the probe: an opened offer sets them to 0, an ignored press
    // leaves the 30.
    roster->coinsCollectedThisRound = 30;
    eor->RescueChar();
    EXPECT_EQ(roster->coinsCollectedThisRound, 0) << "the offer opened: the round's coins go into it";
    roster->coinsCollectedThisRound = 30;
    for (int i = 0; i < 30; ++i) Frame();
    eor->RescueChar();
    EXPECT_EQ(roster->coinsCollectedThisRound, 30) << "half a second later: ignored";
    // 30 + 31 = 61 frames after the accepted press, but only 31 after the ignored one, so an
    // ignored press must not restart the one-second wait.
    for (int i = 0; i < 31; ++i) Frame();
    eor->RescueChar();
    EXPECT_EQ(roster->coinsCollectedThisRound, 0) << "a second after the first: opens again";
}

TEST_F(EndOfRoundScreenTest, APurchaseTakesThePriceOnceAndGivesTheFirstCoinAnimal) {
    BuildScreen();
    // Appended last, so its index after the renumbering is size - 1, which is the reward expected
    // below.
    roster->skinInfo.push_back(Skin(SkinManager::kFirstCoinUnlock, Environments::SAVANNAH, RarityLevel::COMMON));
    // Each skin's index must match its place in the list, and the new entry has none set by this
    // test yet.
    for (size_t i = 0; i < roster->skinInfo.size(); ++i) roster->skinInfo[i].SetIndex(static_cast<int>(i));
    eor->rarityUnlocks = {0, 3, 8};
    eor->unlockChance = {70, 92, 101};
    Open();
    game->SetCoinParam(2100);
    eor->UnlockRandomCharacter();
    // The price is 1000: 2100 - 1000 = 1100, taken once.
    EXPECT_EQ(game->CoinParam(), 1100);
    EXPECT_EQ(eor->characterUnlocks, 1);
    EXPECT_EQ(StoredKeys::ReadInt(StoredKeys::TotalUnlocks), 1);
    EXPECT_TRUE(StoredKeys::ReadFlag(StoredKeys::FirstCharacterUnlocked));
    ASSERT_FALSE(SkinManager::unlockedCharacters.empty());
    EXPECT_EQ(SkinManager::unlockedCharacters.back(), SkinManager::kFirstCoinUnlock);
    EXPECT_EQ(sanctuaryHook.rewards, std::vector<int>{static_cast<int>(roster->skinInfo.size()) - 1})
        << "the new animal is shown";
    game->SetCoinParam(900);
    eor->UnlockRandomCharacter();
    EXPECT_EQ(game->CoinParam(), 900) << "short of the price: nothing taken";
    EXPECT_EQ(eor->characterUnlocks, 1);
    // The missing amount is kept: 1000 - 900 = 100.
    EXPECT_EQ(EndOfRound::valRemaining, 100);
}

TEST_F(EndOfRoundScreenTest, ARescueLostAtTheEndIsOfferedAgainAndTheVideoRestartsTheSameRescue) {
    BuildScreen();
    // Set before Open, because the screen decides on the offer while it opens.
    sanctuaryHook.rescuing = true;  // the round ended while carrying a rescued animal
    Open();
    EXPECT_TRUE(EnableSwitch::GetUpdateEvent(EnableSwitch::DataField::OfferRescueContinue).currentValue)
        << "the restart is offered";
    // From here the flag no longer tells that a rescue was lost, so accepting has to work from
    // what the screen noted on opening.
    sanctuaryHook.rescuing = false;  // the roster clears it after the screen opened
    const int played = GameController::totalRoundsPlayed;
    eor->RescueRestartAccept();
    EXPECT_EQ(ads.shown, std::vector<std::string>{"RescueRestart"});
    EXPECT_EQ(GameController::totalRoundsPlayed, played + 1) << "a new round";
    ASSERT_EQ(sanctuaryHook.spawned.size(), 1u);
    EXPECT_FALSE(sanctuaryHook.spawned[0].second) << "the same animal, no new draw";
    EXPECT_EQ(sanctuaryHook.rescuesStarted, 1);
    Close();
    // Emptied so that the check at the end sees nothing but the second attempt.
    sanctuaryHook.spawned.clear();
    ads.fill = false;
    Open();
    eor->RescueRestartAccept();
    EXPECT_TRUE(sanctuaryHook.spawned.empty()) << "no video: nothing happens";
}

}  // namespace
}  // namespace tw::test
