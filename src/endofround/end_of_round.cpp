/*
 * Runs the screen shown after a lost round: it takes a snapshot of distance, food and coins,
 * offers to double the coins, then counts the numbers up before the buttons open. OnEnable leads
 * to Init, and Init to StartReveal, either directly or through the answer to the claim offer.
 * OnDisable leads to Close, which moves the jackpot countdown on and saves it. The wheel, the
 * purchase of a character and the video offers work on the live coin total beside that path. Flags
 * such as opened_ and startedReveal_ tie late callbacks to the current showing, so Init sets them
 * first.
 */
#include "endofround/end_of_round.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "core/game_controller.h"
#include "core/player_controller.h"
#include "endofround/jackpot.h"
#include "endofround/jackpot_bonus.h"
#include "localisation/loc_manager.h"
#include "localisation/localisation.h"
#include "localisation/replace_has_with_value.h"
#include "platform/audio/audio.h"
#include "platform/base/log.h"
#include "platform/base/mathf.h"
#include "platform/base/random.h"
#include "platform/input/input.h"
#include "platform/scene/game_object.h"
#include "platform/scene/time.h"
#include "platform/store/prefs.h"
#include "progression/game_skin.h"
#include "progression/skin_manager.h"
#include "sanctuary/sanctuary_manager.h"
#include "services/ad_manager.h"
#include "services/analytics_manager.h"
#include "services/game_center_handler.h"
#include "services/ui_claim_popup.h"
#include "ui/enable_switch.h"
#include "ui/panel.h"
#include "ui/panel_manager.h"
#include "ui/popup_message_base.h"
#include "ui/slider_field.h"
#include "ui/ui_handler.h"
#include "ui/ui_manager.h"
#include "ui/ui_popup.h"
#include "util/quill_utils.h"
#include "util/stored_keys.h"

namespace tw {

namespace {

using PopupIDs = PopupWindowContainer::PopupIDs;

// Gives null when there is no panel manager or it has no popup controller, so callers have to test
// the result before they queue anything.
PopupMessageBase* Popups() {
    PanelManager* manager = PanelManager::Instance;
    return manager ? manager->popupController.get() : nullptr;
}

// Writes only when the text differs. The counting loops call this on each step, and many steps
// truncate to the same whole number, so the comparison spares needless label changes.
void SetText(const Ref<Text>& label, const std::string& text) {
    if (label && label->text != text) label->text = text;
}

void SetSlider(const Ref<Slider>& slider, float value) {
    if (slider) slider->SetValue(value);
}

// Without a LocManager this is an empty string, which Init takes as the sign to fall back to the
// skin's own name.
std::string Localised(LocIDs id) { return LocManager::instance ? LocManager::instance->Get(id) : std::string(); }

}  // namespace

// The strings are the names under which the visitor sees the fields, odd spellings such as
// txtCharacterMame included, so renaming a member does not mean its string may change too. The
// flags opened_, revealing_, revealed_ and startedReveal_ are not visited; Init sets them on each
// opening.
void EndOfRound::Fields(FieldVisitor& v) {
    Behaviour::Fields(v);
    v("panelAnim", panelAnim);
    v("eorIntervalDuration", eorIntervalDuration);
    v("btnReplay", btnReplay);
    v("scoreAnim", scoreAnim);
    v("scoreTickDelay", scoreTickDelay);
    v("scoreTickDuration", scoreTickDuration);
    v("txtDistance", txtDistance);
    v("txtHighscore", txtHighscore);
    v("experienceProgressAnim", experienceProgressAnim);
    v("sliderExperience", sliderExperience);
    v("expTickDelay", expTickDelay);
    v("expTickDuration", expTickDuration);
    v("txtLevelProgress", txtLevelProgress);
    v("txtCurrentLevel", txtCurrentLevel);
    v("txtNextLevel", txtNextLevel);
    v("txtCharacterMame", txtCharacterMame);
    v("btnGatcha", btnGatcha);
    v("gatchaProgressAnim", gatchaProgressAnim);
    v("slideGatchaProgress", slideGatchaProgress);
    v("gatchaTTickDelay", gatchaTTickDelay);
    v("gatchaTickDuration", gatchaTickDuration);
    v("txtGatchaProgress", txtGatchaProgress);
    v("bottomNavAnim", bottomNavAnim);
    v("bottomNavTickDelay", bottomNavTickDelay);
    v("bottomNavAnimName", bottomNavAnimName);
    v("txtTips", txtTips);
    v("locTips", locTips);
    v("jackPotPanel", jackPotPanel);
    v("jackPotSlider", jackPotSlider);
    v("coinSlider", coinSlider);
    v("jackPotButton", jackPotButton);
    v("btnDoubleCoins", btnDoubleCoins);
    v("addedCoinsResultText", addedCoinsResultText);
    v("unlockCharButton", unlockCharButton);
    v("MultiplierTextContainers", MultiplierTextContainers);
    v("CollectedCoins", CollectedCoins);
    v("unlockCharCost", unlockCharCost);
    v("sanctuaryHand", sanctuaryHand);
    v("turnsBetweenJackpot", turnsBetweenJackpot);
    v("rarityUnlocks", rarityUnlocks);
    v("unlockChance", unlockChance);
    v("maxCharacterLevel", maxCharacterLevel);
    v("timeSinceRescueHit", timeSinceRescueHit);
    v("characterUnlocks", characterUnlocks);
    v("turnsUntilJackpot", turnsUntilJackpot);
    v("distance", distance);
    v("highscore", highscore);
    v("foodStart", foodStart);
    v("foodEaten", foodEaten);
    v("foodMax", foodMax);
    v("gatchaCost", gatchaCost);
    v("coinsStart", coinsStart);
    v("coinsCollected", coinsCollected);
    v("totalCoins", totalCoins);
    v("coinsDoubled", coinsDoubled);
}

// Makes the handlers available by name. Some, such as JackpotbuttonPress and DoubleCoinsOffer,
// have no caller in the code below, so a search for direct calls does not show that they are
// unused.
void EndOfRound::Methods(MethodTable& m) {
    m.Add("Init", &EndOfRound::Init);
    m.Add("JackpotbuttonPress", &EndOfRound::JackpotbuttonPress);
    m.Add("Yes", &EndOfRound::Yes);
    m.Add("AdSuccess", &EndOfRound::AdSuccess);
    m.Add("AdFetchFail", &EndOfRound::AdFetchFail);
    m.Add("UserCancelledAd", &EndOfRound::UserCancelledAd);
    m.Add("CloseJackpot", &EndOfRound::CloseJackpot);
    m.Add("RescueChar", &EndOfRound::RescueChar);
    m.Add("UnlockRandomCharacter", &EndOfRound::UnlockRandomCharacter);
    m.Add("Unlock", &EndOfRound::Unlock);
    m.Add("DoubleCoinsOffer", &EndOfRound::DoubleCoinsOffer);
    m.Add("DoubleCoinsConfirm", &EndOfRound::DoubleCoinsConfirm);
    m.Add("DoubleCoinsComplete", &EndOfRound::DoubleCoinsComplete);
    m.Add("RescueRestartAccept", &EndOfRound::RescueRestartAccept);
    m.Add("RescueRestartComplete", &EndOfRound::RescueRestartComplete);
    m.Add("ReturnToSanctuary", &EndOfRound::ReturnToSanctuary);
    m.Add("Replay", &EndOfRound::Replay);
    m.Add("ChangeSkinAndPlay", &EndOfRound::ChangeSkinAndPlay);
    m.Add("unlockCost", &EndOfRound::unlockCost);
}

// ---- small helpers ----------------------------------------------------------------------------

int EndOfRound::unlockCost() const { return GameController::instance ? GameController::instance->unlockCost : 1000; }

// Reads the live count, not the snapshot in coinsCollected. The two part as soon as a doubling,
// the wheel or a purchase changes the round's coins, so code that pays out has to ask here.
int EndOfRound::RoundCoins() const {
    return PlayerController::instance ? PlayerController::instance->coinsCollectedThisRound : 0;
}

// Falls back to the stored total when no GameController exists, so the sliders and price checks
// still have a number to work with.
int EndOfRound::Coins() const {
    return GameController::instance ? GameController::instance->CoinParam() : StoredKeys::ReadInt(StoredKeys::Coins);
}

bool EndOfRound::CaptureAvailable() {
    // The sanctuary's capture draw; only whether it found anybody is kept.
    SanctuaryManager* sanctuary = SanctuaryManager::instance;
    // A missing sanctuary counts as "somebody is available", so the offer is withdrawn only when a
    // draw was really made and returned -1.
    return !sanctuary || sanctuary->GetCaptureCharacterIndex() != -1;
}

bool EndOfRound::VideoReady() { return AdsHook::instance && AdsHook::instance->RewardedReady(); }

// Restarts the state from its beginning on the first layer. An animator on an inactive object is
// passed over, so a state asked for while the block is hidden is not remembered for later.
void EndOfRound::PlayOn(const Ref<Animator>& anim, std::string_view state) {
    if (anim && anim->gameObject()->activeInHierarchy()) anim->Play(state, 0, 0.0f);
}

void EndOfRound::SetBool(const Ref<Animator>& anim, std::string_view name, bool value) {
    if (anim) anim->SetBool(name, value);
}

// Plays a state by its name on the button's own animator; no trigger parameter is set, so the name
// passed in has to be that of a state.
void EndOfRound::Trigger(const Ref<Button>& button, std::string_view state) {
    if (!button) return;
    if (Animator* anim = button->GetComponent<Animator>(); anim && button->gameObject()->activeInHierarchy())
        anim->Play(state, 0, 0.0f);
}

// Without a popup controller the message is dropped silently, so no game state may depend on the
// player having seen it.
void EndOfRound::QueuePopup(LocIDs title, LocIDs message, LocIDs confirm, std::vector<std::string> substrings) {
    if (PopupMessageBase* popups = Popups())
        popups->PopupOrQueue(PopupInfo(title, {}, message, confirm, PopupIDs::Default, std::move(substrings)));
}

bool EndOfRound::PopupsShown() const {
    PanelManager* manager = PanelManager::Instance;
    return manager && manager->IsScreenEnabled(PanelID::Popups);
}

bool EndOfRound::JackpotShown() const { return jackPotPanel && jackPotPanel->activeSelf(); }

void EndOfRound::DesignEvent(const std::string& name) { AnalyticsManager::SendGameAnalyticEvent(name); }

// ---- pure rules ---------------------------------------------------------------------------------

int EndOfRound::RarityReached(int roll, int unlocks, const std::vector<int>& rarityUnlocks,
                              const std::vector<int>& unlockChance) {
    // Walks up the rarities and returns the first whose chance lies above the roll. With unlocks
    // needed {0, 5, 10}, chances {60, 90, 100}, a roll of 75 and 3 unlocks, rarity 0 fails (75 is
    // not below 60), rarity 1 needs 5 unlocks, so the roll becomes 0 and rarity 0 is returned. The
    // chances are therefore rising limits for one roll, not separate odds.
    const int n = static_cast<int>(unlockChance.size());
    for (int i = 0; i < n;) {
        // A rarity without an entry in rarityUnlocks needs no unlocks, so the list may be shorter
        // than unlockChance.
        const int needed = i < static_cast<int>(rarityUnlocks.size()) ? rarityUnlocks[static_cast<size_t>(i)] : 0;
        if (unlocks < needed) {
            // Not yet allowed: fall back one rarity with a roll that always passes it.
            roll = 0;
            --i;
            // Even the first rarity is still locked, so there is nothing to fall back to.
            if (i < 0) return -1;
            continue;
        }
        if (roll < unlockChance[static_cast<size_t>(i)]) return i;
        ++i;
    }
    // The roll was at or above each limit, or the chance table is empty.
    return -1;
}

std::pair<int, int> EndOfRound::SideWindowRows(const std::vector<JackPotVars>& table, int won) {
    // Works on row numbers rather than multipliers so that the caller can look up the rows it
    // gets. With multipliers {2, 3, 5} and 3 won, the rows {0, 1, 2} shrink to {0, 2}, and the two
    // windows show 2 and 5 in random order.
    std::vector<int> rows;
    for (int i = 0; i < static_cast<int>(table.size()); ++i) rows.push_back(i);
    for (auto it = rows.begin(); it != rows.end(); ++it) {
        // Compares rounded values, as the won multiplier was rounded the same way in AdSuccess.
        // Only the first match is taken out, so a multiplier listed twice can still turn up beside
        // the winning one.
        if (static_cast<int>(std::lround(table[static_cast<size_t>(*it)].jackPotMultiplier)) == won) {
            rows.erase(it);
            break;
        }
    }
    std::pair<int, int> out{-1, -1};
    if (rows.empty()) return out;
    const int left = QuillUtils::GetRandomIndex(rows);
    out.first = rows[static_cast<size_t>(left)];
    // The left row is removed before the right one is drawn, so both windows cannot show the same
    // row. If no row is left, the second value stays -1 and its window is blanked.
    rows.erase(rows.begin() + left);
    if (!rows.empty()) out.second = QuillUtils::GetRandom(rows);
    return out;
}

// With 5 turns between jackpots, 5 turns left gives 1 and 1 turn left gives 5, the slider's
// maximum. The bar is thus full exactly when Init starts to accept the countdown as finished, at
// one turn or fewer.
int EndOfRound::JackpotSliderTarget(int between, int until) { return between - until + 1; }

// One closing uses up one turn. The upper bound also tames the values above the range that the
// wheel sets: with 5 between, both 6 and 11 come back as 5. The lower bound keeps a finished
// countdown at 0 until the wheel is used.
int EndOfRound::AfterClosing(int until, int between) { return std::clamp(until - 1, 0, between); }

// ---- lifetime -----------------------------------------------------------------------------------

void EndOfRound::Awake() {
    // A second copy leaves here without touching the hooks. OnEnable and OnDestroy make the same
    // comparison, so such a copy neither opens the screen nor clears the first one's registration.
    if (instance && instance != this) {
        Debug::LogWarning("Singleton Instance trying to be set multiple times");
        return;
    }
    instance = this;
    EndOfRoundHook::instance = this;
    ReplaceHasWithValue::valRemaining = [] { return EndOfRound::valRemaining; };
    if (jackPotSlider) {
        jackPotSlider->maxValue = static_cast<float>(turnsBetweenJackpot);
        jackPotSlider->SetValue(static_cast<float>(StoredKeys::ReadInt(StoredKeys::JackpotTurns, turnsBetweenJackpot)));
    }
    const int cost = std::max(1, unlockCost());
    // This bar shows what is still missing: 250 coins of 1000 give 0.75, and it is empty once the
    // price is reached. The cost is raised to at least 1 so that a price of zero cannot divide by
    // zero.
    SetSlider(coinSlider, 1.0f - std::clamp(static_cast<float>(Coins()) / static_cast<float>(cost), 0.0f, 1.0f));
    // Bringing an animal home with coins is an achievement, whatever else the button does.
    if (unlockCharButton)
        unlockCharButton->onClick.AddListener([] {
            if (GameCenterHandler* games = GameCenterHandler::Inst)
                games->UnlockAchievement(std::string(GameCenterHandler::kNewFriend));
        });
}

void EndOfRound::OnDestroy() {
    if (instance != this) return;
    instance = nullptr;
    // The hook is cleared only if it still points here, so that another object which has taken it
    // over keeps it.
    if (EndOfRoundHook::instance == this) EndOfRoundHook::instance = nullptr;
    ReplaceHasWithValue::valRemaining = nullptr;
}

void EndOfRound::OnEnable() {
    // The panel wakes once at start-up and hides itself; only a real showing opens the screen.
    const Panel* panel = GetComponent<Panel>();
    if (instance != this || (panel && !panel->startupComplete)) return;
    Init();
}

void EndOfRound::OnDisable() {
    // The hiding at start-up comes through here as well; without the opened_ test it would use up
    // a jackpot turn although no round was played.
    if (opened_) Close();
}

void EndOfRound::Update() {
    // The clock stops once it has passed one second, which is all that RescueChar needs to know.
    if (timeSinceRescueHit < 1.0f) timeSinceRescueHit += Time::deltaTime;
    if (!Input::backKeyDown() || UIHandler::ESCConsumed) return;
    // The wheel lies in front, so the key closes it first and the screen behind stays. Marking the
    // key as consumed keeps other handlers that look at ESCConsumed from answering the same press.
    if (JackpotShown()) {
        jackPotPanel->SetActive(false);
        UIHandler::ESCConsumed = true;
    } else if (opened_ && !PopupsShown()) {
        // As the replay button, once it can be pressed (while counting, the key does nothing);
        // a popup in front answers the key itself.
        UIHandler::ESCConsumed = true;
        if (revealed_) Replay();
    }
}

// ---- opening and closing ------------------------------------------------------------------------

void EndOfRound::SetOfferRescueContinue(bool offer) {
    EnableSwitch::UpdateUiElement(EnableSwitch::DataField::OfferRescueContinue, offer);
}

void EndOfRound::ResetJackpotBonus() {
    if (JackpotBonus::instance) JackpotBonus::instance->Reset();
}

void EndOfRound::Init() {
    // The flags come before anything that can start the reveal or answer the claim: StartReveal
    // refuses while startedReveal_ is still set from the last showing, and the claim's callbacks
    // ignore their answer while opened_ is false.
    opened_ = true;
    revealed_ = false;
    revealing_ = false;
    startedReveal_ = false;
    coinsDoubled = false;
    if (jackPotPanel) jackPotPanel->SetActive(false);
    if (btnDoubleCoins) btnDoubleCoins->gameObject()->SetActive(false);
    SetBool(scoreAnim, "Highscore", false);
    SetBool(gatchaProgressAnim, "Ready", false);
    SetBool(experienceProgressAnim, "Ready", false);

    // 1. A tip, and the sound of the lost round.
    if (txtTips && !locTips.empty()) txtTips->SetCSVLineNo(static_cast<int>(QuillUtils::GetRandom(locTips)));
    Audio::Play("Fail");
    // 2.
    StoredKeys::WriteInt(StoredKeys::TotalUnlocks, characterUnlocks);
    // 3. The rescue flag is still up: the panel opens before the roster clears it.
    SetOfferRescueContinue(SanctuaryHook::instance && SanctuaryHook::instance->Rescuing());
    // 4.
    if (btnReplay) btnReplay->SetInteractable(false);
    // 5.
    RefreshUnlockButton();
    // 6.
    const bool ready = VideoReady();
    if (jackPotButton) jackPotButton->gameObject()->SetActive(ready);
    // 7. The countdown starts full before the first round ever counted.
    if (GameController::totalRoundsPlayed == 0) StoredKeys::WriteInt(StoredKeys::JackpotTurns, turnsBetweenJackpot);
    // Has to be read before StartSliderAnimation, because the animation works out its jackpot
    // target from this value. The slider's maximum is set in between so that the target fits the
    // range.
    turnsUntilJackpot = StoredKeys::ReadInt(StoredKeys::JackpotTurns, 0);
    if (jackPotSlider) jackPotSlider->maxValue = static_cast<float>(turnsBetweenJackpot);
    StartSliderAnimation(2.0f);
    // 8.
    if (turnsUntilJackpot <= 1 && ready) {
        if (jackPotButton) jackPotButton->SetInteractable(true);
        // With no coins the button looks locked but can still be pressed; JackpotbuttonPress then
        // explains that there is nothing to multiply.
        Trigger(jackPotButton, RoundCoins() == 0 ? "IdleLocked" : "Ready");
    } else {
        if (jackPotButton) jackPotButton->SetInteractable(false);
        Trigger(jackPotButton, "IdleLocked");
    }
    // 9. The draw is made only to learn whether any character is left to offer.
    EnableSwitch::UpdateUiElement(EnableSwitch::DataField::OfferBitbox, CaptureAvailable());
    // 10.
    SetText(unlockCharCost, std::to_string(unlockCost()));
    EnableSwitch::UpdateUiElement(EnableSwitch::DataField::OfferJackpot, true);

    // 11. The snapshot.
    PlayerController* roster = PlayerController::instance;
    const GameSkin* skin = roster ? roster->CurrentRunnerSkin() : nullptr;
    distance = roster ? roster->score() : 0;
    highscore = StoredKeys::ReadInt(StoredKeys::HighScore);
    const int eaten = skin ? skin->FoodEaten() : 0;
    // The skin's count already holds this round's food, so the bar's starting point is found by
    // going back: 12 eaten with 5 from this round starts at 7. The bound keeps it from going below
    // zero when the skin's count is the smaller one.
    foodStart = std::max(0, eaten - (roster ? roster->foodCollectedThisRound : 0));
    foodEaten = eaten;
    foodMax = skin ? skin->FoodRequiredForLevel() : 0;
    gatchaCost = unlockCost();
    coinsCollected = RoundCoins();
    totalCoins = Coins();
    // The total already includes the round's coins, so 320 in all with 70 from this round makes
    // the count begin at 250.
    coinsStart = totalCoins - coinsCollected;

    // 12. Labels.
    SetText(txtGatchaProgress, std::to_string(coinsStart) + "/" + std::to_string(gatchaCost));
    SetText(txtDistance, "0");
    SetText(txtHighscore, std::to_string(highscore));
    if (skin) {
        const std::string shown = skin->nameLoc != LocIDs::None ? Localised(skin->nameLoc) : std::string();
        SetText(txtCharacterMame, shown.empty() ? skin->name : shown);
    }
    const int age = skin ? skin->CurrentAge() : 0;
    SetText(txtCurrentLevel, std::to_string(age + 1));
    // Ages count from zero and labels from one: age 0 shows 1 and 2. With a maximum of 3, age 2
    // shows 3 on both sides, as the next level is held at the maximum.
    SetText(txtNextLevel, std::to_string(std::clamp(age + 2, 1, std::max(1, maxCharacterLevel))));
    SetText(txtLevelProgress, std::to_string(foodStart));
    // 13. Sliders.
    SetSlider(slideGatchaProgress, gatchaCost > 0 ? static_cast<float>(coinsStart) / static_cast<float>(gatchaCost) : 1.0f);
    // A requirement of zero marks a fully grown character, which is shown as a full bar and also
    // avoids the division.
    SetSlider(sliderExperience, foodMax > 0 ? static_cast<float>(foodStart) / static_cast<float>(foodMax) : 1.0f);
    // 14.
    if (btnGatcha) btnGatcha->SetInteractable(false);
    EnableSwitch::UpdateUiElement(EnableSwitch::DataField::CurrentCharMaxed, foodMax == 0);
    if (sanctuaryHand) sanctuaryHand->SetActive(FtueHook::instance && FtueHook::instance->ShouldShowEORSanctuaryHand());
    // 16 (sent now: the claim below may answer at once). The round as a failed level of the
    // played character's home.
    AnalyticsManager::SendProgressionEvent(
        "Fail", skin ? std::string(StoredKeys::MemberName(skin->environmentFoundIn)) : std::string(), distance);
    // 15. Coins first go to the claim offer; the reveal waits for its answer.
    if (RoundCoins() < 1) {
        // With no coins there is nothing to claim, so no answer would ever come to start the
        // reveal.
        StartReveal();
    } else {
        Audio::Play("SFX_LevelUpEOR");
        OfferClaim();
    }
}

void EndOfRound::OfferClaim() {
    // Watched: the round's coins once more (the coin setter counts them into the round's coins
    // too). Declined or no video: they stay single. Either way the reveal starts after the answer.
    UIClaimPopup::ShowPopup(
        RoundCoins(),
        [this] {
            // The answer may arrive after the screen was closed or after the coins were already
            // doubled; either way it must not pay.
            if (!opened_ || coinsDoubled) return;
            // With 70 round coins in a total of 320, the total becomes 390 and the setter raises
            // the round's coins to 140. The difference, where the count begins, stays at 250.
            if (GameController* game = GameController::instance) game->SetCoinParam(game->CoinParam() + RoundCoins());
            coinsDoubled = true;
            StartReveal();
            DesignEvent("AdSource:EORDoubleCoins");
        },
        [this] {
            if (!opened_) return;
            // Left false so that the reveal can still bring up the double-coins button as a second
            // offer.
            coinsDoubled = false;
            StartReveal();
        });
}

void EndOfRound::Close() {
    opened_ = false;
    revealing_ = false;
    // The turn is counted on closing, not on opening, so what the wheel set during this showing is
    // carried into the stored countdown.
    turnsUntilJackpot = AfterClosing(turnsUntilJackpot, turnsBetweenJackpot);
    StoredKeys::WriteInt(StoredKeys::JackpotTurns, turnsUntilJackpot);
    Prefs::Save();
    // A running animation would write over the slider positions set below.
    if (sliders_) StopCoroutine(sliders_);
    sliders_ = {};
    const int cost = std::max(1, unlockCost());
    SetSlider(coinSlider, 1.0f - std::clamp(static_cast<float>(Coins()) / static_cast<float>(cost), 0.0f, 1.0f));
    // One less than JackpotSliderTarget gives for the same countdown. With 5 between and 4 left
    // the bar rests at 1, and the next opening moves it to 2, so the player sees the step gained.
    SetSlider(jackPotSlider, static_cast<float>(turnsBetweenJackpot - turnsUntilJackpot));
    // The free-coins animal may be due again for the next round.
    ResetJackpotBonus();
}

// ---- the reveal ---------------------------------------------------------------------------------

void EndOfRound::StartReveal() {
    // The flag is set only once the object is known to be active, so a call that comes too early
    // does not use up the one reveal of this showing.
    if (startedReveal_ || !gameObject()->activeInHierarchy()) return;
    startedReveal_ = true;
    StartCoroutine(Reveal());
}

Sequence EndOfRound::Reveal() {
    revealing_ = true;
    // 1. Nothing counts while a popup or the wheel is in front. The first look waits a frame:
    // the blocks' animators wake with the screen and would undo a state played now.
    co_await WaitNextFrame{};
    while (PopupsShown() || JackpotShown()) co_await WaitNextFrame{};
    // 2-4. The distance.
    PlayOn(scoreAnim, "On");
    co_await WaitSeconds{scoreTickDelay};
    if (distance > 0) {
        SetBool(scoreAnim, "Ticking", true);
        Audio::Play("EOR_ScoreTicking_1");
        // If the stored record already contains this round, the distance is no longer greater than
        // it; highScoreBeaten still marks the round as a record then.
        const bool best = distance > highscore || (PlayerController::instance && PlayerController::instance->highScoreBeaten);
        SetBool(scoreAnim, "Highscore", best);
        co_await QuillUtils::TimerLoop(scoreTickDuration, [this](float p) {
            SetText(txtDistance, std::to_string(static_cast<int>(Mathf::Lerp(0.0f, static_cast<float>(distance), p))));
        });
        // Writes the exact number after the loop, so the final label does not depend on the last
        // progress value or on rounding through float. A distance of zero skips the count and
        // keeps the "0" from Init.
        SetText(txtDistance, std::to_string(distance));
        SetBool(scoreAnim, "Ticking", false);
        Audio::Stop("EOR_ScoreTicking_1");
        Audio::Play("EOR_ScoreTickComplete");
    }
    // 5.
    co_await WaitSeconds{eorIntervalDuration};
    // 6. The coins, as they stand after the claim (the coin setter already counted a doubling
    // into the round's coins).
    gatchaCost = unlockCost();
    // The snapshot from Init is out of date if the claim was accepted. Reading all the values
    // again here keeps the label, the bar and the later button check in step with one another.
    coinsCollected = RoundCoins();
    totalCoins = Coins();
    coinsStart = totalCoins - coinsCollected;
    PlayOn(gatchaProgressAnim, "On");
    co_await WaitSeconds{gatchaTTickDelay};
    if (totalCoins >= gatchaCost) {
        // 7. Already enough: no count, straight to ready.
        Audio::Play("SFX_AdoptUnlock");
        SetText(txtGatchaProgress, std::to_string(totalCoins) + "/" + std::to_string(gatchaCost));
        SetSlider(slideGatchaProgress, 1.0f);
        PlayOn(gatchaProgressAnim, "Ready");
        Audio::Play("EOR_ScoreBig");
    } else {
        // 8.
        SetBool(gatchaProgressAnim, "Ticking", true);
        Audio::Play("EOR_ScoreTicking_1");
        SetBool(gatchaProgressAnim, "Ready", false);
        co_await QuillUtils::TimerLoop(gatchaTickDuration, [this](float p) {
            const float v = Mathf::Lerp(static_cast<float>(coinsStart), static_cast<float>(totalCoins), p);
            // Bar and label come from the same interpolated value: from 250 to 390 of 1000, the
            // halfway point shows 320 and a bar at 0.32.
            SetSlider(slideGatchaProgress, gatchaCost > 0 ? v / static_cast<float>(gatchaCost) : 1.0f);
            SetText(txtGatchaProgress, std::to_string(static_cast<int>(v)) + "/" + std::to_string(gatchaCost));
        });
        SetBool(gatchaProgressAnim, "Ticking", false);
        Audio::Stop("EOR_ScoreTicking_1");
        Audio::Play("EOR_ScoreTickComplete");
    }
    // 9-11. The food.
    co_await WaitSeconds{eorIntervalDuration};
    PlayOn(experienceProgressAnim, "On");
    co_await WaitSeconds{expTickDelay};
    // Tests all the food eaten, not just this round's. After a round without food, start and end
    // are equal, so the animation and sound run while the number stands still.
    if (foodEaten > 0) {
        SetBool(experienceProgressAnim, "Ticking", true);
        Audio::Play("EOR_ScoreTicking_1");
        // A fully grown character has a requirement of zero, so it always counts as ready here and
        // gets the upgrade sound at the end.
        SetBool(experienceProgressAnim, "Ready", foodEaten >= foodMax);
        co_await QuillUtils::TimerLoop(expTickDuration, [this](float p) {
            const float v = Mathf::Lerp(static_cast<float>(foodStart), static_cast<float>(foodEaten), p);
            SetText(txtLevelProgress, std::to_string(static_cast<int>(v)));
            SetSlider(sliderExperience, foodMax > 0 ? v / static_cast<float>(foodMax) : 1.0f);
        });
        SetBool(experienceProgressAnim, "Ticking", false);
        Audio::Stop("EOR_ScoreTicking_1");
        Audio::Play(foodEaten < foodMax ? "EOR_ScoreTickComplete" : "SFX_UpgradeUnlock");
    }
    // 12-14. The way on.
    co_await WaitSeconds{bottomNavTickDelay};
    if (bottomNavAnim) PlayOn(bottomNavAnim, bottomNavAnimName);
    PlayOn(panelAnim, "Finished");
    co_await WaitSeconds{eorIntervalDuration};
    // The buttons open only after the last wait, so a press cannot cut into the counting.
    if (btnGatcha) btnGatcha->SetInteractable(totalCoins >= gatchaCost);
    if (btnReplay) btnReplay->SetInteractable(true);
    // Offered only if the claim did not already double the coins, there are coins to double and a
    // video can be shown at this moment.
    if (btnDoubleCoins) btnDoubleCoins->gameObject()->SetActive(!coinsDoubled && RoundCoins() > 0 && VideoReady());
    revealing_ = false;
    // From here on the back key acts as the replay button; until now Update swallowed it.
    revealed_ = true;
}

void EndOfRound::StartSliderAnimation(float seconds) {
    // Only one animation may drive the sliders. The old one is stopped first, and the new one
    // starts from wherever the bars stand, so they do not jump.
    if (sliders_) StopCoroutine(sliders_);
    sliders_ = {};
    if (gameObject()->activeInHierarchy()) sliders_ = StartCoroutine(LerpSliders(seconds));
}

Sequence EndOfRound::LerpSliders(float lerpTime) {
    const float coinFrom = coinSlider ? coinSlider->value() : 0.0f;
    const float jackpotFrom = jackPotSlider ? jackPotSlider->value() : 0.0f;
    const int cost = std::max(1, unlockCost());
    // The targets are fixed when the coroutine starts. Code that changes the coins or the
    // countdown has to do so first and then call StartSliderAnimation, as AdSuccess does.
    const float coinTo = std::max(0.0f, 1.0f - static_cast<float>(Coins()) / static_cast<float>(cost));
    const float jackpotTo = static_cast<float>(JackpotSliderTarget(turnsBetweenJackpot, turnsUntilJackpot));
    float timer = 0.0f;
    while (timer < lerpTime) {
        timer += Time::deltaTime;
        // The cap makes the last step land exactly on the targets even if the frame time carries
        // the timer past the end.
        const float t = std::min(1.0f, lerpTime > 0.0f ? timer / lerpTime : 1.0f);
        SetSlider(coinSlider, Mathf::Lerp(coinFrom, coinTo, t));
        SetSlider(jackPotSlider, Mathf::Lerp(jackpotFrom, jackpotTo, t));
        co_await WaitNextFrame{};
    }
    // Drops the handle of the finished animation so that a later call does not try to stop it.
    sliders_ = {};
}

void EndOfRound::RefreshUnlockButton() {
    const bool affordable = Coins() >= unlockCost();
    if (!unlockCharButton) return;
    unlockCharButton->SetInteractable(affordable);
    Trigger(unlockCharButton, affordable ? "Idle" : "IdleLocked");
}

// ---- the jackpot --------------------------------------------------------------------------------

void EndOfRound::JackpotbuttonPress() {
    // The wheel multiplies the round's coins, so with none a win would still be zero; the player
    // gets a message and the wheel stays shut.
    if (RoundCoins() <= 0) {
        QueuePopup(LocIDs::No_coins_collected, LocIDs::Pop_CoinsSpinWheel, LocIDs::Confirm_Okay);
        Trigger(jackPotButton, "IdleLocked");
        return;
    }
    Audio::Play("Jackpot_Enter");
    if (jackPotPanel) {
        jackPotPanel->SetActive(true);
        if (Animator* anim = jackPotPanel->GetComponent<Animator>()) anim->Play("Enter", 0, 0.0f);
    }
    SetText(CollectedCoins, std::to_string(RoundCoins()));
    // The windows hide their values until AdSuccess fills them in, and this also wipes what an
    // earlier spin left there.
    for (const Ref<Text>& window : MultiplierTextContainers) SetText(window, "X ?");
}

void EndOfRound::Yes() {
    AdsHook* ads = AdsHook::instance;
    // Checking first separates the two kinds of failure: no video leads to AdFetchFail, which
    // leaves the countdown alone, while one that was started and not finished leads to
    // UserCancelledAd, which resets it.
    if (!ads || !ads->RewardedReady()) {
        AdFetchFail();
        return;
    }
    // A video that was there and still failed was closed before its end.
    ads->ShowRewarded(AdPlacement::Jackpot, [this] { AdSuccess(); }, [this] { UserCancelledAd(); });
}

void EndOfRound::AdSuccess() {
    if (jackPotPanel)
        if (Animator* anim = jackPotPanel->GetComponent<Animator>(); anim && jackPotPanel->activeInHierarchy())
            anim->Play("Spin", 0, 0.0f);
    Audio::Play("Jackpot_Spin");
    DesignEvent("AdSource:Jackpot");
    // The closing brings it back to a full countdown.
    turnsUntilJackpot = turnsBetweenJackpot + 1;
    // 3. The spin: the round's coins end up counted m times.
    const int m = static_cast<int>(std::lround(Jackpot::JackPot()));
    // Taken once before the coins are paid, because the setter changes the round's coins. With 70
    // coins and a multiplier of 3 the win is 210; 140 is added, since the first 70 are already in
    // the total.
    const int round = RoundCoins();
    const int won = round * m;
    SetText(addedCoinsResultText, std::to_string(won));
    if (GameController* game = GameController::instance) game->SetCoinParam(game->CoinParam() + won - round);
    // 4-5. The windows.
    if (MultiplierTextContainers.size() >= 3) {
        SetText(MultiplierTextContainers[1], "X " + std::to_string(m));
        if (Jackpot* table = Jackpot::instance) {
            const auto [left, right] = SideWindowRows(table->jackpotMultiples, m);
            auto value = [&](int row) {
                return row < 0 ? std::string()
                               : "X " + std::to_string(std::lround(table->jackpotMultiples[static_cast<size_t>(row)].jackPotMultiplier));
            };
            SetText(MultiplierTextContainers[0], value(left));
            SetText(MultiplierTextContainers[2], value(right));
        }
    }
    // 6-8. The wheel was this round's multiplier: no doubling on top of it.
    if (btnDoubleCoins) btnDoubleCoins->gameObject()->SetActive(false);
    if (jackPotButton) jackPotButton->SetInteractable(false);
    Trigger(jackPotButton, "IdleLocked");
    // Fills the bar so that the animation started below has something to drain: the countdown is
    // now one more than a full one, which makes its target 0.
    if (jackPotSlider) jackPotSlider->SetValue(jackPotSlider->maxValue);
    // The win may have reached the price, so the purchase button is opened here; it was last
    // judged in Init, before these coins came in.
    if (Coins() >= unlockCost() && unlockCharButton) {
        unlockCharButton->SetInteractable(true);
        Trigger(unlockCharButton, "Idle");
    }
    StartSliderAnimation(1.0f);
}

void EndOfRound::AdFetchFail() {
    UIPopup::Close();
    // Say why nothing happened rather than leave the button silent.
    QueuePopup(LocIDs::Pop_TryAgain, LocIDs::Pop_TryAgain, LocIDs::Confirm_Okay);
}

void EndOfRound::UserCancelledAd() {
    // Close brings this down to at most 10, or to turnsBetweenJackpot if that is smaller. With 5
    // between, a broken-off video therefore costs a whole new countdown.
    turnsUntilJackpot = 11;
    if (jackPotButton) jackPotButton->SetInteractable(false);
    Trigger(jackPotButton, "IdleLocked");
    CloseJackpot();
    QueuePopup(LocIDs::Skipped, LocIDs::Pop_AdSkipped, LocIDs::Confirm_Okay);
}

void EndOfRound::CloseJackpot() {
    if (jackPotPanel) jackPotPanel->SetActive(false);
}

// ---- buying a character -------------------------------------------------------------------------

void EndOfRound::RescueChar() {
    // Presses within a second of the last accepted one are ignored, so a double tap cannot queue
    // two purchase popups.
    if (timeSinceRescueHit < 1.0f) return;
    timeSinceRescueHit = 0.0f;
    const bool full = SanctuaryManager::instance && SanctuaryManager::instance->IsFull();
    if (!full && Coins() >= unlockCost()) {
        if (PlayerController::instance) PlayerController::instance->coinsCollectedThisRound = 0;
        if (btnDoubleCoins) btnDoubleCoins->gameObject()->SetActive(false);  // nothing left to double
        if (PopupMessageBase* popups = Popups()) {
            PopupInfo info(LocIDs::RESCUE, {}, LocIDs::Rescuing_will_unlock_this_animal, LocIDs::RESCUE,
                           PopupIDs::BuyCharacter, {}, [this] {
                               // The popup may wait in a queue and the coins may change meanwhile,
                               // so the price is checked again on confirmation.
                               if (Coins() >= unlockCost()) UnlockRandomCharacter();
                           });
            info.cancelLabelsID = LocIDs::NO_THANKS;
            info.cancelCallback = [] {};
            popups->PopupOrQueue(std::move(info));
        }
    } else if (!full) {
        QueuePopup(LocIDs::not_enough_coins, LocIDs::not_enough_coins, LocIDs::Confirm_Ok);
    } else {
        QueuePopup(LocIDs::Sanctuary_full, LocIDs::Sanctuary_full_prompt, LocIDs::Confirm_Ok);
    }
}

void EndOfRound::ShowGatcha(int coins) {
    const int cost = std::max(1, unlockCost());
    SliderField::UpdateUiElement(SliderField::DataField::GatchaProgress, static_cast<float>(coins) / static_cast<float>(cost));
    // This bar is held at full, while the shared progress field above gets the plain ratio: 1200
    // coins at a price of 1000 give 1.0 here and 1.2 there.
    SetSlider(slideGatchaProgress, std::min(1.0f, static_cast<float>(coins) / static_cast<float>(cost)));
    SetText(txtGatchaProgress, std::to_string(coins) + "/" + std::to_string(gatchaCost));
    PlayOn(gatchaProgressAnim, coins < unlockCost() ? "TickFinished" : "Ready");
}

void EndOfRound::UnlockRandomCharacter() {
    PlayerController* roster = PlayerController::instance;
    // Called on each way out, because what happened may have changed whether any character is left
    // to offer.
    const auto offerBitbox = [] { EnableSwitch::UpdateUiElement(EnableSwitch::DataField::OfferBitbox, CaptureAvailable()); };
    if (roster && roster->AllCharactersUnlocked()) {
        UIPopup::DisplayTextSingleButton(Localisation::GetLocalisedString("There are no more characters to unlock."),
                                         Localisation::GetLocalisedString("Okay"), [] {});
        offerBitbox();
        return;
    }
    if (Coins() < unlockCost()) {
        // Kept in a static member because the callback set in Awake passes it on to
        // ReplaceHasWithValue. With 320 coins and a price of 1000 it holds 680.
        valRemaining = unlockCost() - Coins();
        std::string text = Localisation::GetLocalisedString("You need ## More coins to unlock a new character");
        // A translation without the mark is shown unchanged; without this test, replace would
        // throw on a position of npos.
        if (auto at = text.find("##"); at != std::string::npos) text.replace(at, 2, std::to_string(valRemaining));
        UIPopup::DisplayTextSingleButton(text, Localisation::GetLocalisedString("Okay"), [] {});
        offerBitbox();
        return;
    }
    Audio::Play("Bonus");
    Audio::Play("UI_Purchase");
    const int roll = Random::Range(0, 101);
    const int reached = RarityReached(roll, characterUnlocks, rarityUnlocks, unlockChance);
    // A draw that finds nobody to give is abandoned before the coins are taken.
    if (reached >= 0 && reached <= 2 && !GiveCharacter()) {
        offerBitbox();
        return;
    }
    if (GameController* game = GameController::instance) game->SetCoinParam(game->CoinParam() - unlockCost());
    ShowGatcha(Coins());
    // The count feeds the next RarityReached call, so a purchase can open a higher rarity. It is
    // saved together with the coins' new state before the buttons are updated.
    ++characterUnlocks;
    StoredKeys::WriteInt(StoredKeys::TotalUnlocks, characterUnlocks);
    Prefs::Save();
    if (Coins() < unlockCost()) {
        if (unlockCharButton) unlockCharButton->SetInteractable(false);
        Trigger(unlockCharButton, "IdleLocked");
        StartSliderAnimation(1.0f);
    }
    offerBitbox();
}

// The argument is ignored and no price is taken: the character comes from GiveCharacter alone, and
// characterUnlocks does not move.
void EndOfRound::Unlock(int) { GiveCharacter(); }

bool EndOfRound::GiveCharacter() {
    PlayerController* roster = PlayerController::instance;
    if (!roster) return false;
    int index = -1;
    if (StoredKeys::ReadFlag(StoredKeys::FirstCharacterUnlocked)) {
        // The sanctuary's capture draw decides (it logs when nobody is left to give).
        if (SanctuaryManager* sanctuary = SanctuaryManager::instance) index = sanctuary->GetCaptureCharacterIndex();
    } else if (const GameSkin* first = roster->GetSkinBySkinName(SkinManager::kFirstCoinUnlock)) {
        // The very first character is a fixed one; only once the flag is stored does the draw
        // decide.
        index = first->Index();
    }
    // Catches both the -1 of an empty draw and an index outside the roster. Returning before
    // anything is written lets the caller give up without taking coins.
    if (index < 0 || index >= static_cast<int>(roster->skinInfo.size())) {
        if (!SanctuaryManager::instance) Debug::LogWarning("Could not find character to award for rescue!");
        return false;
    }
    const GameSkin& skin = roster->skinInfo[static_cast<size_t>(index)];
    // Read before the flag is written on the next line, otherwise the first unlock could not be
    // told apart and the tutorial hook below would not be called.
    const bool first = !StoredKeys::ReadFlag(StoredKeys::FirstCharacterUnlocked);
    StoredKeys::WriteFlag(StoredKeys::FirstCharacterUnlocked, true);
    SkinManager::UnlockChar(skin.name);
    if (auto* sanctuary = SanctuaryHook::instance) {
        // Read after UnlockChar, so that a name it has added to the list is the one passed on.
        const std::string last = SkinManager::unlockedCharacters.empty() ? "" : SkinManager::unlockedCharacters.back();
        sanctuary->ShowReward(index, skin.CurrentModel(), last);
    }
    SkinManager::SavePurchases();
    if (first)
        if (FtueHook* ftue = FtueHook::instance) ftue->FirstCharacterUnlocked();
    GameController* game = GameController::instance;
    // The sanctuary is set up again only while it is on screen.
    if (game && game->sanctuary && game->sanctuary->activeInHierarchy() && SanctuaryHook::instance)
        SanctuaryHook::instance->Init();
    return true;
}

// ---- the advert offers and the ways on ----------------------------------------------------------

void EndOfRound::DoubleCoinsOffer() {
    if (PopupMessageBase* popups = Popups()) {
        // The number in the prompt is fixed as text when the offer is made; the amount paid is
        // read anew in DoubleCoinsComplete.
        PopupInfo info(LocIDs::DOUBLE_COINS, {}, LocIDs::DOUBLE_COINS_PROMPT, LocIDs::Confirm_Yes, PopupIDs::WatchAd,
                       {std::to_string(RoundCoins())}, [this] { DoubleCoinsConfirm(); });
        info.cancelLabelsID = LocIDs::NO_THANKS;
        info.cancelCallback = [] {};
        popups->PopupOrQueue(std::move(info));
    }
}

void EndOfRound::DoubleCoinsConfirm() {
    // The failure callback is empty, so a video that is not finished leaves the coins and the
    // button as they were and the player can try again.
    if (AdsHook* ads = AdsHook::instance) ads->ShowRewarded(AdPlacement::DoubleCoins, [this] { DoubleCoinsComplete(); }, {});
}

void EndOfRound::DoubleCoinsComplete() {
    if (coinsDoubled) return;  // the round's coins are doubled once, by whichever offer came first
    coinsDoubled = true;
    if (GameController* game = GameController::instance) game->SetCoinParam(game->CoinParam() + RoundCoins());
    if (btnDoubleCoins) btnDoubleCoins->gameObject()->SetActive(false);
    DesignEvent("AdSource:EORDoubleCoins");
}

void EndOfRound::RescueRestartAccept() {
    if (AdsHook* ads = AdsHook::instance) ads->ShowRewarded(AdPlacement::RescueRestart, [this] { RescueRestartComplete(); }, {});
}

void EndOfRound::RescueRestartComplete() {
    // The flag goes up before Die, so that whatever Die sets off already sees a rescue under way.
    if (auto* sanctuary = SanctuaryHook::instance) sanctuary->SetRescuing(true);
    if (GameController* game = GameController::instance) game->Die();
    DesignEvent("AdSource:RescueRestart");
}

void EndOfRound::ReturnToSanctuary() {
    GameController* game = GameController::instance;
    if (game) {
        // The round is ended before the sanctuary is entered, and the screens are switched last.
        game->Die();
        game->EnterSanctuary();
    }
    if (UIManager* ui = UIManager::instance) {
        ui->GoToSanctuary();
    } else {
        // Without a UIManager the state and the panels are switched by hand, to the main menu.
        GameController::currentState = GameStates::MAIN_MENU;
        if (PanelManager* manager = PanelManager::Instance) manager->SwitchToScreen(PanelID::Nav, PanelID::MainMenu);
    }
}

void EndOfRound::Replay() {
    if (GameController* game = GameController::instance) game->Die();
}

void EndOfRound::ChangeSkinAndPlay(int id) {
    // The skin is chosen before Replay ends the round, so the next one starts with it already set.
    if (PlayerController* roster = PlayerController::instance) roster->SetSkin(true, id);
    Replay();
}

}  // namespace tw
