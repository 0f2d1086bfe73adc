/*
 * Runs the sanctuary's menu screen: it shows the habitat the camera is on, the coins waiting
 * there, the upgrade cost and the time left on two ad boosts, and it answers the screen's buttons.
 * The camera manager's target index picks the panel, the dot and the environment to play, while
 * CurrentHabitat supplies the name and coins, so paging moves the camera first and refreshes
 * afterwards. Update polls coins and boosts and rewrites widgets only when a remembered value
 * differs; setting that value to -1 forces a rewrite. Purchases pass through the popup queue and
 * come back through a callback. Boost starts are kept as stored dates, from which the seconds left
 * are worked out on demand.
 */
#include "sanctuary/ui_main_menu.h"

#include <algorithm>
#include <charconv>

#include <fmt/format.h>

#include "core/game_controller.h"
#include "core/player_controller.h"
#include "platform/audio/audio.h"
#include "platform/base/clock.h"
#include "platform/base/log.h"
#include "platform/scene/game_object.h"
#include "platform/scene/scene.h"
#include "platform/scene/time.h"
#include "progression/game_skin.h"
#include "progression/skin_manager.h"
#include "sanctuary/habitat.h"
#include "sanctuary/sanctuary_camera_manager.h"
#include "sanctuary/sanctuary_hooks.h"
#include "sanctuary/sanctuary_manager.h"
#include "services/ad_manager.h"
#include "services/remote_sync.h"
#include "ui/enable_switch.h"
#include "ui/int_field.h"
#include "ui/text_field.h"
#include "ui/panel_manager.h"
#include "ui/popup_info.h"
#include "ui/popup_message_base.h"
#include "util/stored_keys.h"

namespace tw {

namespace {

// Null when there is no panel manager or its popup controller is of another type, so callers test
// the result before queuing.
PopupMessageBase* Queue() {
    PanelManager* panels = PanelManager::Instance;
    return panels ? dynamic_cast<PopupMessageBase*>(panels->popupController.get()) : nullptr;
}

bool PanelShown(PanelID id) {
    const PanelManager* panels = PanelManager::Instance;
    return panels && panels->IsScreenEnabled(id);
}

// Compares with the object's own flag, not its parents', and skips calls that would change
// nothing. Unset references are ignored, so callers need not check their wiring.
void SetActive(const Ref<GameObject>& o, bool on) {
    if (o && o->activeSelf() != on) o->SetActive(on);
}

int64_t StoredDate(const StoredKey& key) {
    const std::string text = StoredKeys::ReadString(key);
    int64_t value = 0;
    const char* end = text.data() + text.size();
    auto [ptr, ec] = std::from_chars(text.data(), end, value);
    // Both tests are needed: from_chars stops at the first character it cannot use, so "123x"
    // parses without an error but leaves ptr short of the end. The 0 returned is what SecondsLeft
    // takes as unset.
    if (ec != std::errc() || ptr != end) {
        Debug::LogWarning(fmt::format("Stored \"{}\" is \"{}\", not a date; read as no boost", key.name, text));
        return 0;
    }
    return value;
}

// Seconds left of a boost bought at `start` and lasting `minutes`; 0 when unset or over. A clock
// set back before the purchase holds the boost at its full length, no longer.
long long SecondsLeft(int64_t start, int minutes) {
    if (start == 0 || minutes <= 0) return 0;
    // Widened before the multiplication so that a large number of minutes cannot overflow an int.
    // With 30 minutes the length is 1800; 600 seconds after the start 1200 are left, and after
    // 2000 seconds the -200 is raised to 0.
    const long long length = static_cast<long long>(minutes) * 60;
    const long long elapsed =
        std::chrono::duration_cast<std::chrono::seconds>(Clock::Now() - Clock::FromBinaryDate(start)).count();
    // Without this, a clock one hour behind the start would turn a 30 minute boost into 1800 +
    // 3600 = 5400 seconds.
    if (elapsed < 0) return length;
    return std::max(0LL, length - elapsed);
}

}  // namespace

void UIMainMenu::Fields(FieldVisitor& v) {
    Behaviour::Fields(v);
    v("paginationDots", paginationDots);
    v("prevSanctuaryArrow", prevSanctuaryArrow);
    v("nextSanctuaryArrow", nextSanctuaryArrow);
    v("habitatPanels", habitatPanels);
    v("collectBubble", collectBubble);
    v("habitatCoinText", habitatCoinText);
    v("rescueButton", rescueButton);
    v("activeRescueButton", activeRescueButton);
    v("inactiveRescueButton", inactiveRescueButton);
    v("habitatCanUpgradeHierarchy", habitatCanUpgradeHierarchy);
    v("habitatUpgradeMaxedHierarchy", habitatUpgradeMaxedHierarchy);
    v("upgradeCostText", upgradeCostText);
    v("upgradeButtonHand", upgradeButtonHand);
    v("upgradeButtonAnim", upgradeButtonAnim);
    v("flashAnim", flashAnim);
    v("namingPanel", namingPanel);
    v("namingInputField", namingInputField);
    v("habitatNameText", habitatNameText);
    v("habitatPanel", habitatPanel);
    v("playButtons", playButtons);
    v("swipeHand", swipeHand);
    v("notificationPrefab", notificationPrefab);
    v("habitatInfoAnim", habitatInfoAnim);
    v("doubleCoinsTimeText", doubleCoinsTimeText);
    v("rareSightingTimeText", rareSightingTimeText);
    v("doubleCoinsButton", doubleCoinsButton);
    v("rareSightingButton", rareSightingButton);
    v("coinCollectLerpDuration", coinCollectLerpDuration);
    v("coinCollectLerpCurve", coinCollectLerpCurve);
    v("defaultNameLabel", defaultNameLabel);
    // Written as a negated comparison so that NaN is rejected along with negative numbers; a plain
    // "< 0" would let NaN through.
    if (!(coinCollectLerpDuration >= 0.0f)) v.Invalid("coinCollectLerpDuration", "seconds from 0 up");
}

// Pairs names with methods for callers that hold only the name, so changing a string here cuts off
// whoever still uses the old one.
void UIMainMenu::Methods(MethodTable& m) {
    m.Add("OnEnterScreen", &UIMainMenu::OnEnterScreen);
    m.Add("PrevHabitat", &UIMainMenu::PrevHabitat);
    m.Add("NextHabitat", &UIMainMenu::NextHabitat);
    m.Add("ShowSwipeHand", &UIMainMenu::ShowSwipeHand);
    m.Add("RescueChar", &UIMainMenu::RescueChar);
    m.Add("TryPurchase", &UIMainMenu::TryPurchase);
    m.Add("UpgradeSanctuary", &UIMainMenu::UpgradeSanctuary);
    m.Add("CollectCoins", &UIMainMenu::CollectCoins);
    m.Add("StartNaming", &UIMainMenu::StartNaming);
    m.Add("ApplyName", &UIMainMenu::ApplyName);
    m.Add("CharacterSelectPressed", &UIMainMenu::CharacterSelectPressed);
    m.Add("PlayButtonPressed", &UIMainMenu::PlayButtonPressed);
    m.Add("DoubleClickerCoinsAd", &UIMainMenu::DoubleClickerCoinsAd);
    m.Add("RareSightingAd", &UIMainMenu::RareSightingAd);
    m.Add("AdCoins", &UIMainMenu::AdCoins);
    m.Add("BackToSanctuary", &UIMainMenu::BackToSanctuary);
}

// The first menu to wake takes both instance pointers. A later one leaves owner_ false, which
// makes its OnEnable, Update and OnDestroy return at once.
void UIMainMenu::Awake() {
    if (instance && instance != this) return;
    instance = this;
    owner_ = true;
    MenuHook::instance = this;
}

// Each pointer is cleared only if it still refers to this menu, so a hook that has since been
// replaced is left alone.
void UIMainMenu::OnDestroy() {
    if (!owner_) return;
    if (instance == this) instance = nullptr;
    if (MenuHook::instance == this) MenuHook::instance = nullptr;
}

// Index 0 and any index outside 1 and 2 give the savannah.
Environments UIMainMenu::EnvironmentForIndex(int index) {
    switch (index) {
        case 1: return Environments::JUNGLE;
        case 2: return Environments::ARCTIC;
        default: return Environments::SAVANNAH;
    }
}

// ---- showing ------------------------------------------------------------------------------------

void UIMainMenu::OnEnable() {
    if (!owner_) return;
    // Coin counts from 0 up never equal -1, so the next Update rewrites the labels and buttons
    // even if the amounts are unchanged. PrevHabitat and NextHabitat call this method directly and
    // rely on that for the new habitat's coins.
    lastTotalCointSet = -1;
    lastHabitatCointSet = -1;
    // Back from an animal's details: the camera leaves the animal for its habitat.
    if (SanctuaryCameraManager::TargetZoom != 1.0f)
        if (SanctuaryCameraManager* cam = SanctuaryCameraManager::Inst) cam->ResetTargets();
    const int current = SanctuaryCameraManager::CurrentTargetIndex;
    // At most one panel stays on, the one whose position equals the camera's index; an index past
    // the list turns them all off.
    for (size_t i = 0; i < habitatPanels.size(); ++i) SetActive(habitatPanels[i], static_cast<int>(i) == current);
    RefreshUpgradeHierarchy();
    RefreshPaging();
    RefreshHabitatName();
    EnableSwitch::UpdateUiElement(EnableSwitch::DataField::NewCharacter, StoredKeys::ReadFlag(StoredKeys::NewCharacter));
    // The play pointer shows only in the stretch between the introductory popup having been shown
    // and the first game having been played.
    EnableSwitch::UpdateUiElement(EnableSwitch::DataField::ShowPlayPointer,
                                  StoredKeys::ReadFlag(StoredKeys::ShownFtuePopup) &&
                                      !StoredKeys::ReadFlag(StoredKeys::PlayedGameOnce));
    // The tutorial is told of the entry before OnEnterScreen asks it which hands to show.
    if (FtueHook* ftue = FtueHook::instance) ftue->EnteredSanctuary();
    OnEnterScreen();
}

void UIMainMenu::OnEnterScreen() {
    const Habitat* h = CurrentHabitat.get();
    // With no current habitat the capacity field keeps its last value.
    if (h) IntField::UpdateUiElement(IntField::DataField::HabitatUpgradeCapacityCurrent, h->MaxCoins());
    RefreshHabitatName();
    // The tutorial's pointing hands, while it wants them.
    const FtueHook* ftue = FtueHook::instance;
    // Without a tutorial hook both hands are switched off.
    SetActive(upgradeButtonHand, ftue && ftue->ShouldShowUpgradeHand());
    SetActive(swipeHand, ftue && ftue->ShouldShowSwipeHand());
}

void UIMainMenu::RefreshPaging() {
    const int current = SanctuaryCameraManager::CurrentTargetIndex;
    for (size_t i = 0; i < paginationDots.size(); ++i)
        if (UiImage* dot = paginationDots[i].get()) dot->color = static_cast<int>(i) == current ? Color::white() : Color::black();
    SetActive(prevSanctuaryArrow, current > 0);
    // The size is cast to int before the subtraction: with no dots this gives -1 and the arrow
    // stays off, where an unsigned 0 - 1 would wrap to a huge number. With three dots the arrow
    // shows at indexes 0 and 1 and goes at 2.
    SetActive(nextSanctuaryArrow, current < static_cast<int>(paginationDots.size()) - 1);
}

void UIMainMenu::RefreshUpgradeHierarchy() {
    const SanctuaryManager* s = SanctuaryManager::instance;
    // A missing manager counts as maxed, so !maxed also guarantees that s is set for the cost
    // below. It also keeps the -1 that CurrentUpgradeCost gives for a maxed habitat off the label.
    const bool maxed = !s || s->IsHabitatMaxed();
    SetActive(habitatUpgradeMaxedHierarchy, maxed);
    SetActive(habitatCanUpgradeHierarchy, !maxed);
    if (!maxed && upgradeCostText) upgradeCostText->text = std::to_string(s->CurrentUpgradeCost());
}

void UIMainMenu::RefreshHabitatName() {
    const Habitat* h = CurrentHabitat.get();
    const std::string name = h ? h->HabitatName() : std::string();
    if (h) {
        const LocIDs place = h->environment == Environments::JUNGLE  ? LocIDs::JUNGLE
                             : h->environment == Environments::ARCTIC ? LocIDs::ARCTIC
                                                                      : LocIDs::SAVANNAH;
        TextField::UpdateUiElement(TextField::DataField::CurrentHabitat, place);
    }
    // The default label and the name label take turns: an empty name, or no habitat at all, shows
    // the default one.
    SetActive(defaultNameLabel, name.empty());
    if (!habitatNameText) return;
    SetActive(Ref<GameObject>(habitatNameText->gameObject()), !name.empty());
    if (habitatNameText->text != name) habitatNameText->text = name;
}

void UIMainMenu::Update() {
    if (!owner_) return;
    // Both timers stop growing once they reach a second, since the button handlers only ask
    // whether one second has passed.
    if (timeSinceAdCoinsHit < 1.0f) timeSinceAdCoinsHit += Time::deltaTime;
    if (timeSinceUpgradePressed < 1.0f) timeSinceUpgradePressed += Time::deltaTime;
    const GameController* round = GameController::instance;
    const int coins = round ? round->CoinParam() : 0;
    // Whether a rescue is affordable is worked out again only when the coin count changes or
    // OnEnable has reset the remembered count. Without a round the rescue button is off.
    if (coins != lastTotalCointSet) {
        lastTotalCointSet = coins;
        const bool afford = round && coins >= round->unlockCost;
        if (rescueButton) rescueButton->interactable = afford;
        SetActive(activeRescueButton, afford);
        SetActive(inactiveRescueButton, !afford);
    }
    const Habitat* h = CurrentHabitat.get();
    // No habitat reads as 0 coins, which hides the collect bubble.
    const int waiting = h ? h->CurrentCoins() : 0;
    if (waiting != lastHabitatCointSet) {
        lastHabitatCointSet = waiting;
        if (habitatCoinText) habitatCoinText->text = std::to_string(waiting);
        SetActive(collectBubble, waiting != 0);
    }
    RefreshBoosts();
}

// One lambda serves both boosts; the remembered seconds come in by reference, so each boost keeps
// its own. 125 seconds show as "2:05", and minutes are not split into hours, so 3700 show as
// "61:40". At 0 the label is cleared and the button that offers the ad can be pressed again.
void UIMainMenu::RefreshBoosts() {
    auto show = [](const Ref<Text>& label, const Ref<Button>& button, long long left, long long& shown) {
        if (left == shown) return;
        // Has to be read before shown is overwritten on the next line, or the end of a countdown
        // could not be told from a boost that was not running.
        const bool wasRunning = shown > 0;
        shown = left;
        if (button) button->interactable = left == 0;
        if (!label) return;
        if (left > 0)
            label->text = fmt::format("{}:{:02}", left / 60, left % 60);
        else if (wasRunning || !label->text.empty())
            label->text.clear();
    };
    // Whole seconds change once a second: the labels are rewritten only then.
    show(doubleCoinsTimeText, doubleCoinsButton, DoubleCoinsSecondsLeft(), shownDoubleSeconds_);
    show(rareSightingTimeText, rareSightingButton, RareSightingSecondsLeft(), shownRareSeconds_);
}

// ---- paging -------------------------------------------------------------------------------------

void UIMainMenu::PrevHabitat() {
    SanctuaryCameraManager* cam = SanctuaryCameraManager::Inst;
    // The camera has to move first, because the refreshes below read its new index. When it
    // reports no move, only the manager's UpdateUI runs.
    if (cam && cam->PrevSwipeTarget()) {
        // Told before OnEnable, which asks the tutorial whether the swipe hand is still wanted.
        if (FtueHook* ftue = FtueHook::instance) ftue->SwipedHabitat();
        if (habitatInfoAnim && habitatInfoAnim->isActiveAndEnabled()) habitatInfoAnim->SetTrigger("SwitchRight");
        RefreshPaging();
        RefreshUpgradeHierarchy();
        OnEnable();
    }
    if (SanctuaryManager* s = SanctuaryManager::instance) s->UpdateUI();
}

void UIMainMenu::NextHabitat() {
    SanctuaryCameraManager* cam = SanctuaryCameraManager::Inst;
    if (cam && cam->NextSwipeTarget()) {
        if (FtueHook* ftue = FtueHook::instance) ftue->SwipedHabitat();
        // The opposite trigger to PrevHabitat's; otherwise the two methods run the same steps in
        // the same order.
        if (habitatInfoAnim && habitatInfoAnim->isActiveAndEnabled()) habitatInfoAnim->SetTrigger("SwitchLeft");
        RefreshPaging();
        RefreshUpgradeHierarchy();
        OnEnable();
    }
    if (SanctuaryManager* s = SanctuaryManager::instance) s->UpdateUI();
}

// The hand stays on until the next OnEnterScreen, which sets it from the tutorial's answer again.
void UIMainMenu::ShowSwipeHand() { SetActive(swipeHand, true); }

// Asks for activeInHierarchy, so a hand that is on under a hidden parent counts as off.
bool UIMainMenu::SwipeHandOn() const { return swipeHand && swipeHand->activeInHierarchy(); }

// ---- buttons ------------------------------------------------------------------------------------

void UIMainMenu::CollectCoins() {
    if (Habitat* h = CurrentHabitat.get()) h->CollectCoins();
    // Makes the next Update write the habitat's coin label and bubble again, whatever amount is
    // left.
    lastHabitatCointSet = -1;
}

void UIMainMenu::RescueChar() {
    // A press while the popup screen is up is dropped before the tutorial hears of it.
    if (PanelShown(PanelID::Popups)) return;
    if (FtueHook* ftue = FtueHook::instance; ftue && ftue->BitBoxPressed()) return;  // the tutorial explains it first
    const SanctuaryManager* s = SanctuaryManager::instance;
    const std::vector<GameSkin>* catalogue = SanctuaryManager::Catalogue();
    // Starts true, and one locked character of legendary rarity or below clears it. Locked
    // characters above that rarity do not count, so a player missing only those is told that
    // everyone is rescued.
    bool allOwned = true;
    if (catalogue)
        for (const GameSkin& skin : *catalogue)
            if (!skin.IsUnlocked() && skin.rarity <= RarityLevel::LEGENDARY) allOwned = false;
    PopupMessageBase* queue = Queue();
    // Buying needs a character left to win and room to house it. If both fail, the "all rescued"
    // message below takes precedence over the "full" one.
    if (!allOwned && s && !s->IsFull()) {
        EnableSwitch::UpdateUiElement(EnableSwitch::DataField::CanAffordBitbox, false);
        if (queue) queue->PopupOrQueue(PopupWindowContainer::PopupIDs::BuyCharacter);
        return;
    }
    if (!queue) return;
    if (allOwned)
        queue->PopupOrQueue(PopupInfo(LocIDs::AllRescued, {}, LocIDs::AllRescued_prompt, LocIDs::Confirm_Ok,
                                      PopupWindowContainer::PopupIDs::Default));
    else
        queue->PopupOrQueue(PopupInfo(LocIDs::Sanctuary_full, {}, LocIDs::Sanctuary_full_prompt, LocIDs::Confirm_Ok,
                                      PopupWindowContainer::PopupIDs::Default));
}

void UIMainMenu::UpgradeSanctuary() {
    // Presses within a second of the last accepted one are ignored, so a double tap queues a
    // single popup.
    if (timeSinceUpgradePressed < 1.0f) return;
    timeSinceUpgradePressed = 0.0f;
    if (PopupMessageBase* queue = Queue()) {
        auto info = std::make_shared<PopupInfo>();
        info->popupId = PopupWindowContainer::PopupIDs::Upgrade;
        // The callback captures nothing and looks the menu up when the player confirms, because
        // the popup may outlive this menu. No purchase is tried before that.
        info->confirmCallback = [] {
            if (UIMainMenu* menu = UIMainMenu::instance) menu->TryPurchase();
        };
        queue->PopupOrQueue(info);
    }
    OnEnterScreen();
}

void UIMainMenu::TryPurchase() {
    if (flashAnim && flashAnim->isActiveAndEnabled()) flashAnim->Play("Flash");
    if (SanctuaryManager* s = SanctuaryManager::instance) s->TryUpgrade(false);
    // Refreshed whether or not the upgrade went through, so the screen shows the next cost or the
    // maxed state.
    RefreshUpgradeHierarchy();
}

void UIMainMenu::OpenHabitatPanel(const std::string& name, int cost) {
    SetActive(habitatPanel, true);
    SetActive(playButtons, false);
    // -1 is the cost CurrentUpgradeCost gives for a maxed habitat; the panel still opens, but the
    // name and cost labels keep their text.
    if (cost != -1) {
        if (habitatNameText) habitatNameText->text = name;
        if (upgradeCostText) upgradeCostText->text = std::to_string(cost);
    }
    HabitatPanelOpen = true;
}

void UIMainMenu::StartNaming() {
    SetActive(namingPanel, true);
    if (namingInputField) {
        const Habitat* h = CurrentHabitat.get();
        // Filled without notifying, so that putting in the current name does not count as the
        // player typing.
        namingInputField->SetTextWithoutNotify(h ? h->HabitatName() : std::string());
    }
}

void UIMainMenu::ApplyName() {
    SetActive(namingPanel, false);
    const std::string text = namingInputField ? namingInputField->text() : std::string();
    // An empty entry keeps the old name, and the panel closes either way.
    if (!text.empty())
        if (SanctuaryManager* s = SanctuaryManager::instance) s->ApplyName(text);
    RefreshHabitatName();
}

void UIMainMenu::CharacterSelectPressed() {
    if (PanelManager* panels = PanelManager::Instance) panels->SwitchToScreen(PanelID::MainMenu, PanelID::CharacterSelect);
    GameController::currentState = GameStates::CHARSELECT_CAROUSEL;
    if (CharacterScreensHook* screens = CharacterScreensHook::instance) screens->OpenCharacterSelect();
}

void UIMainMenu::PlayButtonPressed() {
    GameController* round = GameController::instance;
    // A press counts only in the main menu state, the one BackToSanctuary restores.
    if (!round || GameController::currentState != GameStates::MAIN_MENU) return;
    if (Audio::IsPlaying("Music_MainMenu")) Audio::Stop("Music_MainMenu");
    PlayerController* roster = PlayerController::instance;
    // The round's coins are zeroed before the HUD is told to update its count.
    if (roster) roster->coinsCollectedThisRound = 0;
    if (auto* hud = HudHook::instance) hud->UpdateCoins();
    // The habitat in view decides where the round is played: with the camera at index 2 the arctic
    // is loaded.
    round->LoadGame(EnvironmentForIndex(SanctuaryCameraManager::CurrentTargetIndex));
    if (PanelManager* panels = PanelManager::Instance) {
        panels->SwitchToScreen(PanelID::MainMenu, PanelID::Nav);
        panels->Transition(PanelID::Currency, "Off");
    }
    PlayerController::RoarPlayed = false;
    if (roster)
        if (const GameSkin* skin = roster->CurrentRunnerSkin()) skin->UpdateFoodDisplay();
}

void UIMainMenu::DoubleClickerCoinsAd() {
    // A running boost cannot be restarted or extended; the ad is offered again only once its
    // seconds reach 0.
    if (DoubleCoinsActive()) return;
    // The boost starts from the first callback alone; the second does nothing. Neither captures
    // the menu, so the answer may arrive after it is gone.
    AdManager::ShowIncentivized("doublecoins", [] { UIMainMenu::StartDoubleClickerCoins(); }, [] {});
}

void UIMainMenu::RareSightingAd() {
    if (RareSightingActive()) return;
    AdManager::ShowIncentivized("RareSighting", [] { UIMainMenu::StartRareSighting(); }, [] {});
}

void UIMainMenu::LoadBoostStarts() {
    // Storage is read once, on first need, and the values in memory serve from then on. This
    // matters because Update asks for the seconds left on every frame.
    if (boostsLoaded_) return;
    boostsLoaded_ = true;
    doubleCoinsStart_ = StoredDate(StoredKeys::DoubleCoinsStart);
    rareSightingStart_ = StoredDate(StoredKeys::RareSightingStart);
}

void UIMainMenu::StartDoubleClickerCoins() {
    // Loading first sets the flag, so a later query cannot replace the new start with a value read
    // from storage.
    LoadBoostStarts();
    doubleCoinsStart_ = Clock::ToBinaryDate(Clock::Now());
    // Written as plain decimal text, the form StoredDate parses back in a later run.
    StoredKeys::WriteString(StoredKeys::DoubleCoinsStart, std::to_string(doubleCoinsStart_));
    if (auto* a = AnalyticsHook::instance) a->Event("AdSource:DoubleClickerCoins", nlohmann::ordered_json::object());
}

void UIMainMenu::StartRareSighting() {
    LoadBoostStarts();
    rareSightingStart_ = Clock::ToBinaryDate(Clock::Now());
    StoredKeys::WriteString(StoredKeys::RareSightingStart, std::to_string(rareSightingStart_));
    if (auto* a = AnalyticsHook::instance) a->Event("AdSource:RareSighting", nlohmann::ordered_json::object());
}

long long UIMainMenu::DoubleCoinsSecondsLeft() {
    LoadBoostStarts();
    // The duration is read on each call, so a changed remote value lengthens or shortens a boost
    // that is already running.
    return SecondsLeft(doubleCoinsStart_, RemoteSync::DoubleClickerCoinsDurationMinsValue);
}

long long UIMainMenu::RareSightingSecondsLeft() {
    LoadBoostStarts();
    return SecondsLeft(rareSightingStart_, RemoteSync::RareSightingDurationMinsValue);
}

bool UIMainMenu::DoubleCoinsActive() { return DoubleCoinsSecondsLeft() > 0; }
bool UIMainMenu::RareSightingActive() { return RareSightingSecondsLeft() > 0; }

void UIMainMenu::AdCoins() {
    // Further presses within a second of an accepted one are ignored; Update advances the timer.
    if (timeSinceAdCoinsHit < 1.0f) return;
    timeSinceAdCoinsHit = 0.0f;
    if (auto* eor = EndOfRoundHook::instance) eor->ResetJackpotBonus();
}

void UIMainMenu::SpawnNotification(Transform* animal) {
    if (!notificationPrefab || !animal) return;
    GameObject* marker = gameObject()->scene()->Instantiate(notificationPrefab.get(), animal, false);
    // Switched on explicitly, so the marker shows even if the prefab is kept inactive.
    marker->SetActive(true);
}

// ---- MenuHook -----------------------------------------------------------------------------------

void UIMainMenu::BackToSanctuary() {
    if (GameController* game = GameController::instance) {
        // The round is ended before the sanctuary is entered, and the state is set after both
        // calls, so it ends up as MAIN_MENU whatever they leave behind. Without a controller the
        // screens still switch.
        game->Die();
        game->EnterSanctuary();
    }
    GameController::currentState = GameStates::MAIN_MENU;
    if (PanelManager* panels = PanelManager::Instance) {
        panels->SwitchToScreen(PanelID::Nav, PanelID::MainMenu);
        // Undoes the "Off" that PlayButtonPressed gave the currency panel.
        panels->Transition(PanelID::Currency, "On");
    }
    if (SanctuaryManager* s = SanctuaryManager::instance) s->Init();
}

bool UIMainMenu::HabitatUpgradeButtonLive() const { return upgradeButtonAnim && upgradeButtonAnim->isActiveAndEnabled(); }

void UIMainMenu::SetHabitatUpgradeInactive(bool inactive) {
    // The parameter belongs to the animator's controller, so nothing is set while none is
    // attached.
    if (upgradeButtonAnim && upgradeButtonAnim->hasController()) upgradeButtonAnim->SetBool("Inactive", inactive);
}

}  // namespace tw
