// The free-coins meerkat's availability: the advert network's fill, the two minutes between
// offers, and the amount kept until it is paid.
#include <gtest/gtest.h>

#include <cstdlib>
#include <ctime>
#include <string>

#include "core/round_fixture.h"
#include "endofround/jackpot_bonus.h"

namespace tw::test {
namespace {

// Sets the advert fill and the stored keys, builds the bonus object and looks at whether its
// animal is shown and what amount it carries. The decision falls in the component's Start, during
// the frame that BuildBonus runs, so keys must be written before that call. "Goat" holds the time
// of the last offer and RandomCoinVal the amount waiting to be paid. Payment adds the amount,
// hides the animal and draws the next one. The last test checks the clock behind those times on
// its own.
struct FillAds : AdsHook {
    bool interstitial = true;
    void Init() override {}
    void ShowRewarded(const std::string&, std::function<void()> onSuccess, std::function<void()>) override {
        if (onSuccess) onSuccess();
    }
    bool RewardedReady() const override { return true; }
    bool InterstitialReady() const override { return interstitial; }
};

class JackpotBonusTest : public RoundFixture {
protected:
    void SetUp() override {
        RoundFixture::SetUp();
        AdsHook::instance = &ads;
    }
    void TearDown() override {
        RoundFixture::TearDown();
        // Clears the static pointer before the fixture, which owns ads, goes away.
        AdsHook::instance = nullptr;
    }
    void BuildBonus() {
        Build();
        Frame();
        // Suspended until parentObj is set, since Start needs to know which object to show or
        // hide. The component sits on the holder and the animal is a child, so hiding the animal
        // leaves the component active.
        GameObject* holder = scene->CreateSuspended("BonusMeerkat");
        animal = scene->CreateGameObject("Animal", holder->transform());
        bonus = holder->AddComponent<JackpotBonus>();
        bonus->parentObj = animal;
        scene->FinishConstruction(holder);
        Frame();  // Start decides
    }
    FillAds ads;
    GameObject* animal = nullptr;
    JackpotBonus* bonus = nullptr;
};

TEST_F(JackpotBonusTest, OfferedAtMostOnceEveryTwoMinutesAndOnlyWithAnAdvertNetworkFill) {
    // Read from the offer's own clock, not plain Unix time, or the stored times would be off by
    // the time zone.
    const int64_t now = JackpotBonus::ClockSeconds();
    const struct {
        const char* what;
        bool interstitial;
        int lastOffer;  // stored "Goat"; 0 = never
        bool offered;
    } cases[] = {
        {"first ever", true, 0, true},
        {"a minute ago", true, static_cast<int>(now - 60), false},
        {"three minutes ago", true, static_cast<int>(now - 180), true},
        {"no interstitial ready", false, 0, false},
        {"no interstitial, long ago", false, static_cast<int>(now - 3600), false},
    };
    for (const auto& c : cases) {
        // Each case starts from an empty store; otherwise an offer made by the case before would
        // leave its time and amount behind.
        Prefs::DeleteAll();
        ads.interstitial = c.interstitial;
        // A 0 leaves the key unwritten, which stands for no offer so far.
        if (c.lastOffer) StoredKeys::WriteInt(StoredKeys::Goat, c.lastOffer);
        BuildBonus();
        // With a fill, 60 s since the last offer is under the 120 s wait and hides the animal,
        // while 180 s is over it. Without a fill even an hour does not help.
        EXPECT_EQ(animal->activeSelf(), c.offered) << c.what;
        if (c.offered) {
            // In the three-minute case the key held now - 180, so this passes only if the offer
            // wrote a new time.
            EXPECT_GE(StoredKeys::ReadInt(StoredKeys::Goat), now) << c.what << ": the offer's time is kept";
            EXPECT_GE(bonus->coinsToAdd, RemoteSettingsHook::kRewardedAdFreeCoinsMin) << c.what;
            // The upper limit itself is not drawn.
            EXPECT_LT(bonus->coinsToAdd, RemoteSettingsHook::kRewardedAdFreeCoinsMax) << c.what;
            EXPECT_EQ(StoredKeys::ReadInt(StoredKeys::RandomCoinVal), bonus->coinsToAdd) << c.what;
        }
        // Ends this case's scene before the next one is built; animal and bonus dangle until
        // BuildBonus sets them again.
        scene.reset();
    }
}

TEST_F(JackpotBonusTest, TheStoredAmountIsOfferedUntilItIsPaidThenANewOneIsDrawn) {
    StoredKeys::WriteInt(StoredKeys::RandomCoinVal, 77);
    BuildBonus();
    ASSERT_TRUE(animal->activeSelf());
    EXPECT_EQ(bonus->coinsToAdd, 77) << "kept across sessions";
    game->SetCoinParam(10);
    // Set after SetCoinParam, which changes the round's count too, so that the 0 expected below is
    // a real change.
    roster->coinsCollectedThisRound = 5;
    bonus->AdWatchCallback();
    // 10 + 77 = 87.
    EXPECT_EQ(game->CoinParam(), 87);
    EXPECT_EQ(roster->coinsCollectedThisRound, 0) << "bonus coins are no round's coins";
    EXPECT_FALSE(animal->activeSelf()) << "paid: gone until its time comes again";
    // The new amount is stored at payment, not at the next offer, and equals the one the component
    // holds.
    const int next = StoredKeys::ReadInt(StoredKeys::RandomCoinVal);
    EXPECT_GE(next, 50);
    EXPECT_LT(next, 100);
    EXPECT_EQ(bonus->coinsToAdd, next);
}

TEST_F(JackpotBonusTest, TheOffersClockIsUnixTimeShiftedByTheTimeZone) {
    const char* before = std::getenv("TZ");
    // Copied because a later setenv may invalidate the text that getenv points to; before itself
    // is used afterwards just as a null test.
    const std::string kept = before ? before : "";
    // In POSIX zone strings the sign counts westward, so "JST-9" is nine hours ahead of UTC and
    // "EST5" five behind.
    const struct {
        const char* zone;
        int64_t offset;
    } cases[] = {{"UTC0", 0}, {"JST-9", 9 * 3600}, {"EST5", -5 * 3600}};
    for (const auto& c : cases) {
        setenv("TZ", c.zone, 1);
        // Makes the C library take up the changed TZ before the clock is read.
        tzset();
        // The two clocks are read one after the other and a second may turn in between, hence the
        // tolerance of 1.
        EXPECT_NEAR(static_cast<double>(JackpotBonus::ClockSeconds() - Clock::UnixSeconds()),
                    static_cast<double>(c.offset), 1.0)
            << c.zone;
    }
    // An unset TZ means the system's local zone and an empty one does not, so a variable that was
    // absent is removed again rather than set to "".
    if (before)
        setenv("TZ", kept.c_str(), 1);
    else
        unsetenv("TZ");
    // Puts the old zone back into effect for the tests that follow in this process.
    tzset();
}

}  // namespace
}  // namespace tw::test
