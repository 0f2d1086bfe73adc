#pragma once
// The end-of-round screen (on the EOR panel): first the offer to double the round's coins, then
// the reveal, one block after the other (the distance, the coins against the price of a random
// character, the food against the played character's next age), a tip, the jackpot countdown and
// its wheel, the coin purchase of a random character graded by rarity, the advert offers to
// double the coins or to restart a lost rescue, and the ways on: replay or the sanctuary.
#include <utility>
#include <vector>

#include "core/round_hooks.h"
#include "endofround/jack_pot_vars.h"
#include "localisation/loc_ids.h"
#include "localisation/ui_loc_text_label.h"
#include "platform/anim/animator.h"
#include "platform/gui/button.h"
#include "platform/gui/slider.h"
#include "platform/gui/text_label.h"
#include "platform/scene/component.h"

namespace tw {

class EndOfRound : public Behaviour, public EndOfRoundHook {
public:
    static inline EndOfRound* instance = nullptr;
    // The coins still missing for an unlock, shown by a label that replaces "##" with it.
    static inline int valRemaining = 0;

    // Editor data.
    Ref<Animator> panelAnim;
    float eorIntervalDuration = 0.25f;
    Ref<Button> btnReplay;
    Ref<Animator> scoreAnim;
    float scoreTickDelay = 0.2f, scoreTickDuration = 1.0f;
    Ref<Text> txtDistance, txtHighscore;
    Ref<Animator> experienceProgressAnim;
    Ref<Slider> sliderExperience;
    float expTickDelay = 0.2f, expTickDuration = 0.8f;
    Ref<Text> txtLevelProgress, txtCurrentLevel, txtNextLevel, txtCharacterMame;
    Ref<Button> btnGatcha;
    Ref<Animator> gatchaProgressAnim;
    Ref<Slider> slideGatchaProgress;
    float gatchaTTickDelay = 0.2f, gatchaTickDuration = 1.0f;
    Ref<Text> txtGatchaProgress;
    Ref<Animator> bottomNavAnim;
    float bottomNavTickDelay = 0.2f;
    std::string bottomNavAnimName = "On";
    Ref<UILocTextLabel> txtTips;
    std::vector<LocIDs> locTips;
    Ref<GameObject> jackPotPanel;
    Ref<Slider> jackPotSlider, coinSlider;
    Ref<Button> jackPotButton;
    Ref<Button> btnDoubleCoins;  // offered once the reveal is done, while the coins are still single
    Ref<Text> addedCoinsResultText;
    Ref<Button> unlockCharButton;
    std::vector<Ref<Text>> MultiplierTextContainers;  // [1] the won multiplier, [0] and [2] two others
    Ref<Text> CollectedCoins;
    Ref<Text> unlockCharCost;
    Ref<GameObject> sanctuaryHand;
    int turnsBetweenJackpot = 10;
    std::vector<int> rarityUnlocks;  // per rarity: purchases needed before it may be rolled
    std::vector<int> unlockChance;   // per rarity: the roll (0..100) must be below this
    int maxCharacterLevel = 3;
    float timeSinceRescueHit = 0.2f;
    int characterUnlocks = 0;  // purchases on this screen; written as "TotalUnlocks", never read back

    // Round values, set each time the screen opens.
    int turnsUntilJackpot = 0, distance = 0, highscore = 0, foodStart = 0, foodEaten = 0, foodMax = 0;
    int gatchaCost = 0, coinsStart = 0, coinsCollected = 0, totalCoins = 0;
    bool coinsDoubled = false;

    // EndOfRoundHook.
    void SetOfferRescueContinue(bool offer) override;
    void ResetJackpotBonus() override;
    void SetExperienceSlider(float, float, float) override {}  // draws nothing

    void Init();
    void JackpotbuttonPress();
    void Yes();
    void AdSuccess();
    void AdFetchFail();
    void UserCancelledAd();
    void CloseJackpot();  // the jackpot panel's close button
    void RescueChar();
    void UnlockRandomCharacter();
    void Unlock(int level);
    void DoubleCoinsOffer();
    void DoubleCoinsConfirm();
    void DoubleCoinsComplete();
    void RescueRestartAccept();
    void RescueRestartComplete();
    void ReturnToSanctuary();
    void Replay();
    void ChangeSkinAndPlay(int id);
    void UpdateEXPSlider(float, float, float) {}
    int unlockCost() const;

    bool opened() const { return opened_; }
    bool revealed() const { return revealed_; }
    bool revealing() const { return revealing_; }
    int RoundCoins() const;
    int Coins() const;

    // The rarity walk of a purchase: the index it stopped at (a character is unlocked there when
    // it is at most 2), or -1 when it ran off the end (or stepped back past the first rarity).
    static int RarityReached(int roll, int characterUnlocks, const std::vector<int>& rarityUnlocks,
                             const std::vector<int>& unlockChance);
    // The two table rows the wheel's side windows show for a won multiplier: never the first row
    // that holds it, never one row twice. -1 where the table has too few rows.
    static std::pair<int, int> SideWindowRows(const std::vector<JackPotVars>& table, int won);
    // Rounds elapsed towards the next jackpot, as the countdown's slider shows them.
    static int JackpotSliderTarget(int turnsBetweenJackpot, int turnsUntilJackpot);
    // The countdown after one screen closing.
    static int AfterClosing(int turnsUntilJackpot, int turnsBetweenJackpot);

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;
    void Update() override;
    void Fields(FieldVisitor& v) override;
    static void Methods(MethodTable& m);

private:
    Sequence Reveal();
    Sequence LerpSliders(float lerpTime);
    void StartReveal();
    void StartSliderAnimation(float seconds);
    void OfferClaim();
    bool GiveCharacter();  // false when there is nobody to give
    void Close();
    void RefreshUnlockButton();
    void ShowGatcha(int coins);
    void QueuePopup(LocIDs title, LocIDs message, LocIDs confirm, std::vector<std::string> substrings = {});
    bool PopupsShown() const;
    bool JackpotShown() const;
    void DesignEvent(const std::string& name);
    static void PlayOn(const Ref<Animator>& anim, std::string_view state);
    static void SetBool(const Ref<Animator>& anim, std::string_view name, bool value);
    static void Trigger(const Ref<Button>& button, std::string_view trigger);
    static bool VideoReady();
    static bool CaptureAvailable();

    bool opened_ = false;
    bool revealing_ = false;
    bool revealed_ = false;
    bool startedReveal_ = false;
    SequenceHandle sliders_;
};

}  // namespace tw
