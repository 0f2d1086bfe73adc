/*
 * Runs the sanctuary as a whole: it loads the habitats, passes income and upgrades on to them,
 * draws which animal a rescue gives, moves the animals about and turns touches into swipes and
 * taps. One manager owns the shared instance and the hooks through which other parts reach it.
 * Most habitat questions go through the camera's target index, so the current habitat is the one
 * being looked at. A rescue draws an index, dresses the rescue body in it, leaves it with the
 * cage, and later reads it there to set the distance to run.
 */
#include "sanctuary/sanctuary_manager.h"

#include <algorithm>
#include <charconv>
#include <filesystem>
#include <cmath>
#include <limits>

#include <fmt/format.h>

#include "core/game_controller.h"
#include "core/player_controller.h"
#include "core/rescue_bar.h"
#include "platform/audio/audio.h"
#include "platform/base/clock.h"
#include "platform/base/log.h"
#include "platform/content/content.h"
#include "platform/gui/event_system.h"
#include "platform/input/input.h"
#include "platform/physics/physics3d.h"
#include "platform/render/layer_field.h"
#include "platform/scene/game_object.h"
#include "platform/scene/scene.h"
#include "platform/scene/time.h"
#include "platform/store/prefs.h"
#include "progression/game_skin.h"
#include "progression/progression_hooks.h"
#include "progression/sanctuary_skin_link.h"
#include "sanctuary/habitat.h"
#include "sanctuary/reward_mesh_spawner.h"
#include "sanctuary/sanctuary_camera_manager.h"
#include "sanctuary/sanctuary_hooks.h"
#include "sanctuary/ui_main_menu.h"
#include "ui/int_field.h"
#include "ui/panel_manager.h"
#include "ui/popup_info.h"
#include "ui/popup_message_base.h"
#include "util/input_util.h"
#include "util/quill_utils.h"
#include "util/stored_keys.h"
#include "world/rescue_cage.h"

namespace tw {

namespace {

bool PanelShown(PanelID id) {
    const PanelManager* panels = PanelManager::Instance;
    return panels && panels->IsScreenEnabled(id);
}

// Nothing is queued, and nothing is reported, when there is no panel manager or its popup
// controller is of another type.
void QueuePopup(LocIDs title, LocIDs message) {
    PanelManager* panels = PanelManager::Instance;
    auto* queue = panels ? dynamic_cast<PopupMessageBase*>(panels->popupController.get()) : nullptr;
    if (!queue) return;
    queue->PopupOrQueue(PopupInfo(title, {}, message, LocIDs::Confirm_Ok, PopupWindowContainer::PopupIDs::Default));
}

// The stored text of a date: a signed 64-bit decimal number; anything else is unreadable.
bool ParseDate(std::string_view text, int64_t& out) {
    const char* end = text.data() + text.size();
    auto [ptr, ec] = std::from_chars(text.data(), end, out);
    // The end check refuses trailing characters, so "12x" is unreadable rather than 12. Empty text
    // already fails through the error code.
    return ec == std::errc() && ptr == end;
}

// The second half of StartRescue: the pause set there holds for one second, and is lifted after
// the switch so that play goes on with the characters already exchanged.
Sequence SwitchAfterRescuePause() {
    co_await WaitSeconds{1.0f};
    PlayerController::SwitchCharacters();
    PlayerController::RescuePause = false;
}

}  // namespace

void SanctuaryManager::Fields(FieldVisitor& v) {
    Behaviour::Fields(v);
    v("sanctuaryCamera", sanctuaryCamera);
    VisitLayerMask(v, "uiLayerMask", uiLayerMask);
    VisitLayerMask(v, "habitatLayerMask", habitatLayerMask);
    VisitLayerMask(v, "animalLayerMask", animalLayerMask);
    v("minSwipeDist", minSwipeDist);
    v("titleScreenCameraTarget", titleScreenCameraTarget);
    v("habitatUpgradeCosts", habitatUpgradeCosts);
    v("habitats", habitats);
    v("numCharsPerHabitatInitial", numCharsPerHabitatInitial);
    v("numCharsPerHabitatUpdate", numCharsPerHabitatUpdate);
    v("maxIncomePerLevel", maxIncomePerLevel);
    v("percentIncomeForSmallCoinPile", percentIncomeForSmallCoinPile);
    v("percentIncomeForMediumCoinPile", percentIncomeForMediumCoinPile);
    v("foodRequiredForLevel", foodRequiredForLevel);
    v("coinsRequiredForLevel", coinsRequiredForLevel);
    v("animalTapCollision", animalTapCollision);
    v("characterScale", characterScale);
    v("minBehaviourPauseTime", minBehaviourPauseTime);
    v("maxBehaviourPauseTime", maxBehaviourPauseTime);
    v("behaviourWalkSpeed", behaviourWalkSpeed);
    v("incomePerHourPerAge", incomePerHourPerAge);
    v("charAnimController", charAnimController);
    v("rarityGatesRegular", rarityGatesRegular);
    v("rarityProbabilities", rarityProbabilities);
    v("rarityCaptureDistances", rarityCaptureDistances);
    for (size_t i = 0; i < habitatUpgradeCosts.size(); ++i)
        if (habitatUpgradeCosts[i] < 0) v.Invalid("habitatUpgradeCosts", "a cost is never below 0");
    for (int m : maxIncomePerLevel)
        if (m < 0) v.Invalid("maxIncomePerLevel", "a capacity is never below 0");
    // Written as a negated comparison so that a NaN weight is refused too; a plain test for below
    // 0 would let it through.
    for (float w : rarityProbabilities)
        if (!(w >= 0.0f)) v.Invalid("rarityProbabilities", "a weight is a number from 0 up");
    if (!(minSwipeDist >= 0.0f && minSwipeDist <= 1.0f)) v.Invalid("minSwipeDist", "a fraction of the screen width, 0 to 1");
    if (!(behaviourWalkSpeed > 0.0f)) v.Invalid("behaviourWalkSpeed", "a speed above 0");
    if (!(minBehaviourPauseTime >= 0.0f && maxBehaviourPauseTime >= minBehaviourPauseTime))
        v.Invalid("maxBehaviourPauseTime", "the pause range runs from 0 up, the longest at least the shortest");
}

void SanctuaryManager::Methods(MethodTable& m) {
    m.Add("Init", &SanctuaryManager::Init);
    m.Add("UpdateUI", &SanctuaryManager::UpdateUI);
    m.Add("TryUpgrade", &SanctuaryManager::TryUpgrade);
    m.Add("OpenHabitatPanel", &SanctuaryManager::OpenHabitatPanel);
    m.Add("ApplyName", &SanctuaryManager::ApplyName);
    m.Add("RefreshIncomeAllRates", &SanctuaryManager::RefreshIncomeAllRates);
    m.Add("GetCaptureCharacterIndex", &SanctuaryManager::GetCaptureCharacterIndex);
}

void SanctuaryManager::Awake() {
    // A second manager leaves without owner_, and Start, Update and OnDestroy return at once for
    // it, so it cannot disturb the first one's instance and hooks.
    if (instance && instance != this) {
        Debug::LogWarning("Singleton Instance trying to be set multiple times");
        return;
    }
    instance = this;
    owner_ = true;
    SanctuaryHook::instance = this;
    PickupSanctuaryHook::instance = this;
    // A habitat's place in the list is the index it loads with, and its record is stored by index,
    // so reordering the list would pair habitats with other records.
    for (size_t i = 0; i < habitats.size(); ++i)
        if (habitats[i]) habitats[i]->Load(static_cast<int>(i));
    if (const Content* content = Content::Current(); content && !charAnimController.empty()) {
        std::error_code ec;
        // The error code overload makes a missing or unreadable path read as false instead of
        // throwing during start-up.
        hasAnimalAnimations_ =
            std::filesystem::is_regular_file(content->contentDir() / "animators" / (charAnimController + ".json"), ec);
    }
}

void SanctuaryManager::Start() {
    if (!owner_) return;
    // The rates come first because UpdateUI shows the current habitat's income rate.
    RefreshIncomeAllRates();
    UpdateUI();
}

void SanctuaryManager::OnDestroy() {
    if (!owner_) return;
    // Each pointer is cleared only while it still names this manager, so one that something else
    // has taken over is left alone.
    if (instance == this) instance = nullptr;
    if (SanctuaryHook::instance == this) SanctuaryHook::instance = nullptr;
    if (PickupSanctuaryHook::instance == this) PickupSanctuaryHook::instance = nullptr;
}

std::vector<GameSkin>* SanctuaryManager::Catalogue() {
    // The roster's own list is preferred while a roster lives; the hook covers the time without
    // one. Callers check the result for null.
    if (PlayerController* roster = PlayerController::instance) return &roster->skinInfo;
    return ProgressionHooks::Current().Catalogue();
}

// ---- habitats -----------------------------------------------------------------------------------

Habitat* SanctuaryManager::CurrentHabitat() const {
    const int i = SanctuaryCameraManager::CurrentTargetIndex;
    // Null for an index outside the list and also for an empty slot, so callers need one check for
    // both.
    return i >= 0 && i < static_cast<int>(habitats.size()) ? habitats[static_cast<size_t>(i)].get() : nullptr;
}

Habitat* SanctuaryManager::HabitatFor(Environments environment) const {
    // The first match in list order wins if two habitats share an environment.
    for (const Ref<Habitat>& h : habitats)
        if (h && h->environment == environment) return h.get();
    return nullptr;
}

bool SanctuaryManager::IsFull() const {
    // One habitat with room settles the answer. With no habitats at all the result is true, as
    // there is nowhere to put an animal.
    for (const Ref<Habitat>& h : habitats)
        if (h && !h->IsFull()) return false;
    return true;
}

int SanctuaryManager::NumCharsCollectible() const {
    int n = 0;
    for (const Ref<Habitat>& h : habitats)
        if (h) n += h->CollectibleSpaceForAnimals();
    return n;
}

int SanctuaryManager::GetNumCharsCollectable(int level) const {
    // Levels count from 0: with 4 places at first and 2 more per level, level 3 has 4 + 3 * 2 =
    // 10.
    return numCharsPerHabitatInitial + level * numCharsPerHabitatUpdate;
}

int SanctuaryManager::MaxIncomeForLevel(int level) const {
    // A level outside the table has a capacity of 0, which the coin pile choice reads as the
    // smallest pile.
    return level >= 0 && level < static_cast<int>(maxIncomePerLevel.size()) ? maxIncomePerLevel[static_cast<size_t>(level)]
                                                                            : 0;
}

int SanctuaryManager::FoodRequiredForAge(int age) const {
    return age >= 0 && age < static_cast<int>(foodRequiredForLevel.size()) ? foodRequiredForLevel[static_cast<size_t>(age)]
                                                                           : 0;
}

bool SanctuaryManager::IsHabitatFull(Environments environment) const {
    const Habitat* h = HabitatFor(environment);
    // An environment without a habitat answers false here, unlike the capture draw, which passes
    // over animals that have no habitat to go to.
    return h && h->IsFull();
}

void SanctuaryManager::Init() {
    for (const Ref<Habitat>& h : habitats)
        if (h) h->Init();
    UpdateUI();
}

void SanctuaryManager::RefreshIncomeAllRates() {
    for (const Ref<Habitat>& h : habitats)
        if (h) h->RefreshIncomeRate(incomePerHourPerAge);
}

void SanctuaryManager::ProcessInactiveIncomeAll(double hours) {
    for (const Ref<Habitat>& h : habitats)
        if (h) h->ProcessInactiveIncome(hours);
}

double SanctuaryManager::SmallestHoursUntilMaxed() const {
    // Infinity is the starting value for the minimum and is also the answer when there are no
    // habitats, so it must be checked for before it is turned into a date or a delay.
    double hours = std::numeric_limits<double>::infinity();
    for (const Ref<Habitat>& h : habitats)
        if (h) hours = std::min(hours, h->HoursUntilMaxed());
    return hours;
}

bool SanctuaryManager::IsHabitatMaxed() const {
    const Habitat* h = CurrentHabitat();
    if (!h) return true;
    const int level = h->CurrentLevel();
    // The cost at index n pays for the step from level n to n + 1, so both lists limit the level.
    // With 5 looks and 3 costs, level 3 already counts as maxed because no fourth price exists.
    return level >= h->NumLevels() - 1 || level >= static_cast<int>(habitatUpgradeCosts.size());
}

int SanctuaryManager::CurrentUpgradeCost() const {
    // This check also covers a missing current habitat, which counts as maxed, so the next line
    // can use the pointer. -1 means nothing to buy, whereas 0 would be a free step.
    if (IsHabitatMaxed()) return -1;
    return habitatUpgradeCosts[static_cast<size_t>(CurrentHabitat()->CurrentLevel())];
}

bool SanctuaryManager::CanAffordHabitatUpgrade(int coins) const {
    const int cost = CurrentUpgradeCost();
    return cost < 0 || coins >= cost;
}

// Raises the current habitat by one level. Force skips the price check and the payment but not the
// limit: at the last level, or with no habitat, it still fails.
bool SanctuaryManager::TryUpgrade(bool force) {
    Habitat* h = CurrentHabitat();
    GameController* round = GameController::instance;
    const int coins = round ? round->CoinParam() : StoredKeys::ReadInt(StoredKeys::Coins);
    // Read before the level goes up; afterwards the same call would give the price of the
    // following step.
    const int cost = CurrentUpgradeCost();
    if (!h || cost < 0 || (!force && coins < cost)) {
        QueuePopup(LocIDs::Upgrade_failed, LocIDs::not_enough_coins);
        return false;
    }
    if (!force && round) round->SetCoinParam(coins - cost);
    h->SetCurrentLevel(h->CurrentLevel() + 1);
    // The look and the pile depend on the level, so both are refreshed after it is stored: the
    // same coins are a smaller share of a larger capacity.
    h->UpdateUpgradeArt();
    h->UpdateCoinPile();
    UpdateUI();
    Audio::Play("SFX_HabitatUpgrade");
    if (auto* a = AnalyticsHook::instance)
        a->Event("SanctuaryLevelUp:" + std::string(StoredKeys::MemberName(h->environment)),
                 nlohmann::ordered_json::object());
    return true;
}

void SanctuaryManager::UpdateUI() {
    const Habitat* current = CurrentHabitat();
    for (const Ref<Habitat>& h : habitats) {
        if (!h) continue;
        switch (h->environment) {
            // Levels are stored from 0 and shown from 1, so a new habitat at level 0 reads as 1.
            case Environments::SAVANNAH: IntField::UpdateUiElement(IntField::DataField::SavannahHabitatLevel, h->CurrentLevel() + 1); break;
            case Environments::JUNGLE: IntField::UpdateUiElement(IntField::DataField::JungleHabitatLevel, h->CurrentLevel() + 1); break;
            case Environments::ARCTIC: IntField::UpdateUiElement(IntField::DataField::ArcticHabitatLevel, h->CurrentLevel() + 1); break;
            default: break;
        }
    }
    // The fields above belong to all habitats and are filled first; what follows needs a current
    // one.
    if (!current) return;
    if (UIMainMenu* menu = UIMainMenu::instance) menu->RefreshUpgradeHierarchy();
    // The number shown here is kept within 0 to 20, so room for 24 animals shows as 20, while the
    // upgrade fields below show the full number.
    IntField::UpdateUiElement(IntField::DataField::CurrentHabitatMaxAnimals,
                              std::clamp(current->CollectibleSpaceForAnimals(), 0, 20));
    IntField::UpdateUiElement(IntField::DataField::CurrentHabitatLevel, current->CurrentLevel() + 1);
    IntField::UpdateUiElement(IntField::DataField::CurrentHabitatNextLevel, current->CurrentLevel() + 2);
    const int cost = CurrentUpgradeCost();
    if (cost >= 0) IntField::UpdateUiElement(IntField::DataField::CurrentHabitatUpdateCost, cost);
    // The cast drops the fraction, so a rate of 12.9 coins per hour shows as 12.
    IntField::UpdateUiElement(IntField::DataField::CurrentHabitatRevenue, static_cast<int>(current->CurrentIncomeRate));
    IntField::UpdateUiElement(IntField::DataField::CurrentHabitatAnimals, current->NumAnimals());
    IntField::UpdateUiElement(IntField::DataField::HabitatUpgradeAnimalsCurrent, current->CollectibleSpaceForAnimals());
    IntField::UpdateUiElement(IntField::DataField::HabitatUpgradeAnimalsNext, current->NextCollectibleSpaceForAnimals());
    IntField::UpdateUiElement(IntField::DataField::HabitatUpgradeCapacityCurrent, current->MaxCoins());
    IntField::UpdateUiElement(IntField::DataField::HabitatUpgradeCapacityNext, current->NextMaxCoins());
    if (cost < 0) return;  // at the last level the button keeps its state (the maxed variant shows)
    // The button may not be live yet, so its state is set once it is. The action looks up the
    // manager, menu and round again instead of keeping pointers, as any of them may have gone by
    // then, and it reads the balance of that moment.
    StartCoroutine(QuillUtils::WaitForCondition(
        [] { return MenuHook::instance && MenuHook::instance->HabitatUpgradeButtonLive(); },
        [] {
            SanctuaryManager* s = SanctuaryManager::instance;
            GameController* round = GameController::instance;
            if (!s || !MenuHook::instance || !round) return;
            MenuHook::instance->SetHabitatUpgradeInactive(!s->CanAffordHabitatUpgrade(round->CoinParam()));
        }));
}

void SanctuaryManager::OpenHabitatPanel(int index) {
    if (index < 0 || index >= static_cast<int>(habitats.size()) || !habitats[static_cast<size_t>(index)]) return;
    const Habitat* h = habitats[static_cast<size_t>(index)].get();
    const int level = h->CurrentLevel();
    // The same two limits as in IsHabitatMaxed, but for the habitat asked for, which need not be
    // the one in view. -1 tells the menu there is no price.
    const int cost = level < static_cast<int>(habitatUpgradeCosts.size()) && level < h->NumLevels() - 1
                         ? habitatUpgradeCosts[static_cast<size_t>(level)]
                         : -1;
    if (UIMainMenu* menu = UIMainMenu::instance) menu->OpenHabitatPanel(h->HabitatName(), cost);
}

void SanctuaryManager::ApplyName(std::string name) {
    if (Habitat* h = CurrentHabitat()) {
        if (!h->data) h->Purchase();  // a named habitat keeps its name
        h->SetHabitatName(name);
    }
}

// ---- the capture draw ---------------------------------------------------------------------------

int SanctuaryManager::GetCaptureRarity() {
    // Rebuilt at each draw, because GetCaptureCharacterIndex looks up free room in this map right
    // after calling this method.
    fullHabitats.clear();
    for (const Ref<Habitat>& h : habitats)
        if (h) fullHabitats[h->environment] = h->IsFull();
    // A rare sighting halves the common animals' weight while it runs.
    if (!UIMainMenu::RareSightingActive() || rarityProbabilities.empty())
        return QuillUtils::GetWeightedRandomIndex(rarityProbabilities);
    // A copy is changed so that the editor's weights stay as they are. Weights of 60, 30 and 10
    // become 30, 30 and 10, which takes the first from 60 percent to about 43.
    std::vector<float> weights = rarityProbabilities;
    weights[0] *= 0.5f;
    return QuillUtils::GetWeightedRandomIndex(weights);
}

// Draws a rarity, then looks for a locked animal of it whose habitat has room, and widens to other
// rarities if there is none. The result is -1 when no animal fits or the catalogue is missing or
// empty, and callers have to test for it.
int SanctuaryManager::GetCaptureCharacterIndex() {
    // A draw that yields a negative index counts as rarity 0.
    const int drawn = std::max(0, GetCaptureRarity());
    const std::vector<GameSkin>* catalogue = Catalogue();
    if (catalogue && !catalogue->empty()) {
        // The shuffle makes the first match a random one. The same order serves all rarities tried
        // in this call.
        const std::vector<int> order = QuillUtils::ShuffledIndicies(*catalogue);
        auto find = [&](int rarity) {
            for (int i : order) {
                const GameSkin& skin = (*catalogue)[static_cast<size_t>(i)];
                if (static_cast<int>(skin.rarity) != rarity || skin.IsUnlocked()) continue;
                auto home = fullHabitats.find(skin.environmentFoundIn);
                // An animal whose environment has no habitat is passed over just like one whose
                // habitat is full.
                if (home == fullHabitats.end() || home->second) continue;
                // The skin's own index is preferred; its place in the list stands in when that
                // index is negative.
                return skin.Index() >= 0 ? skin.Index() : i;
            }
            return -1;
        };
        constexpr int kLegendary = static_cast<int>(RarityLevel::LEGENDARY);
        // Rarer animals are tried before more common ones: a draw of 1 tries 1, 2 and so on up to
        // LEGENDARY, and only then 0.
        for (int r = drawn; r <= kLegendary; ++r)
            if (int found = find(r); found != -1) return found;
        for (int r = drawn - 1; r >= 0; --r)
            if (int found = find(r); found != -1) return found;
    }
    Debug::LogError("Could not find character to award for rescue!");
    return -1;
}

const RarityGateSpec* SanctuaryManager::FoodGateAt(int score) const {
    // The first gate already reached wins, so the list must run from the highest score down. With
    // gates at 1000, 500 and 0, a score of 700 gets the one at 500; in rising order the gate at 0
    // would hide the rest.
    for (const RarityGateSpec& gate : rarityGatesRegular)
        if (gate.score <= score) return &gate;
    return nullptr;
}

bool SanctuaryManager::ShouldSpawnFood() {
    const RarityGateSpec* gate = FoodGateAt(PlayerController::instance ? PlayerController::instance->score() : 0);
    return gate && QuillUtils::Roll(gate->foodSpawnProbability);
}

int SanctuaryManager::GetHabitatCoinPileSizeIndex(int coins, int level) const {
    const int max = MaxIncomeForLevel(level);
    if (max <= 0) return 0;
    // Widened before multiplying, as 30,000,000 coins times 100 no longer fits an int. The
    // division drops the fraction: 299 of 1000 is 29 percent, still below a limit of 30.
    const long long p = static_cast<long long>(coins) * 100 / max;
    if (p < percentIncomeForSmallCoinPile) return 0;
    if (p < percentIncomeForMediumCoinPile) return 1;
    return 2;
}

// ---- rescue -------------------------------------------------------------------------------------

int SanctuaryManager::RescueCharacterIndex(bool reroll) {
    return reroll ? GetCaptureCharacterIndex() : RescueCage::GameSkinIndex;
}

int SanctuaryManager::SpawnRescueCharacter(Transform* locator, bool reroll) {
    const int index = RescueCharacterIndex(reroll);
    // Nothing has been changed yet at this point, so a failed draw leaves the rescue body as it
    // was.
    if (index == -1) return -1;
    PlayerController* roster = PlayerController::instance;
    if (!roster) return index;
    // The body gets its skin before it is placed at the locator, and a missing body is passed over
    // without failing the call.
    if (PlayerBodyHook* body = PlayerBodyHook::On(roster->Body(PlayerController::kRescueBody))) body->SwapSkin(index);
    if (locator) PlayerController::SpawnSecondCharacter(locator->gameObject());
    return index;
}

void SanctuaryManager::SpawnRescueCharacter(Vector3 position, bool reroll) {
    PlayerController* roster = PlayerController::instance;
    GameObject* runner = roster ? roster->Body(PlayerController::kMainRunner) : nullptr;
    // The cast picks the overload that takes a locator; passing none leaves the placing to the
    // lines below.
    const int index = SpawnRescueCharacter(static_cast<Transform*>(nullptr), reroll);
    if (index == -1 || !roster) return;
    // Kept with the cage because StartRescue reads the animal from there to find its rarity.
    RescueCage::GameSkinIndex = index;
    // Where the runner stands, as a cage would hold it: the switch a moment later lets it go.
    if (runner) PlayerController::SpawnSecondCharacter(runner);
    // Set last, so that the given position holds rather than the runner's.
    if (GameObject* rescue = roster->Body(PlayerController::kRescueBody)) rescue->transform()->SetPosition(position);
}

void SanctuaryManager::StartRescue() {
    PlayerController* roster = PlayerController::instance;
    PlayerController::RescuePause = true;
    int distance = 0;
    const std::vector<GameSkin>* catalogue = Catalogue();
    const int index = RescueCage::GameSkinIndex;
    // The index is used as a place in the catalogue here, so it is checked against the size first;
    // an index or rarity out of range leaves the distance at 0.
    if (catalogue && index >= 0 && index < static_cast<int>(catalogue->size())) {
        const int rarity = static_cast<int>((*catalogue)[static_cast<size_t>(index)].rarity);
        if (rarity >= 0 && rarity < static_cast<int>(rarityCaptureDistances.size()))
            distance = rarityCaptureDistances[static_cast<size_t>(rarity)];
    }
    // The goal is counted from the present score: a distance of 200 at a score of 350 ends at 550.
    if (RescueBar* bar = RescueBar::OnRescueBody()) bar->ShowRescueBar(distance + (roster ? roster->score() : 0));
    rescuing_ = true;
    // The wait runs on the roster. Without one nothing would ever lift the pause set above, so it
    // is lifted here at once.
    if (roster)
        roster->StartCoroutine(SwitchAfterRescuePause());
    else
        PlayerController::RescuePause = false;
}

// To be called before the display is enabled, since the display builds its model from these values
// at that moment.
void SanctuaryManager::ShowReward(int characterIndex, const std::string& model, const std::string& name) {
    RewardMeshSpawner::charId = characterIndex;
    if (RewardMeshSpawner* display = RewardMeshSpawner::instance) display->SetObjectsToSpawn(model, name);
}

// ---- the offline clock --------------------------------------------------------------------------

int64_t SanctuaryManager::StoredLastAppExit() {
    // 0 stands for no date, both for a missing key and for text that cannot be read.
    if (!StoredKeys::Has(StoredKeys::LastAppExit)) return 0;
    const std::string text = StoredKeys::ReadString(StoredKeys::LastAppExit);
    int64_t value = 0;
    if (!ParseDate(text, value)) {
        Debug::LogWarning(fmt::format("Stored \"{}\" is \"{}\", not a date; read as absent", StoredKeys::LastAppExit.name,
                                      text));
        return 0;
    }
    return value;
}

int64_t SanctuaryManager::LastAppExit() const { return StoredLastAppExit(); }

void SanctuaryManager::SetLastAppExit(int64_t binaryDate) {
    // An unreadable stored date comes back as 0 as well, so it does not block the write and is
    // replaced by a good one.
    const int64_t stored = StoredLastAppExit();
    // A clock set back leaves the latest moment in place: the time until then is paid already.
    if (stored != 0 && Clock::FromBinaryDate(binaryDate) < Clock::FromBinaryDate(stored)) return;
    StoredKeys::WriteString(StoredKeys::LastAppExit, std::to_string(binaryDate));
}

// ---- animals ------------------------------------------------------------------------------------

Quaternion SanctuaryManager::FacingCamera(Vector3 position) const {
    Vector3 toCamera = sanctuaryCamera ? sanctuaryCamera->transform()->position() - position : Vector3::back();
    // Dropping the sideways part means animals lean towards the camera but do not turn to follow
    // it, wherever they stand across the view.
    toCamera.x = 0.0f;
    // A vector this short has no usable direction to normalise, so the animal stays unturned.
    if (toCamera.sqrMagnitude() < 1e-8f) return Quaternion::identity();
    // From the backward axis to the camera: forward points away from it.
    return Quaternion::LookRotation(-toCamera.normalized());
}

// Sets an animal up and then alternates pauses with straight walks to random points in the bounds.
// The reference is held by value in the sequence and tested again after each wait, because the
// animal may be destroyed while the sequence sleeps.
Sequence SanctuaryManager::AnimalWanderBehaviour(Ref<GameObject> animal, Rect bounds) {
    if (!animal) co_return;
    Transform* t = animal->transform();
    const bool flipped = Random::Value() < 0.5f;
    // Turned about its own up first, then leaned towards the camera: both ways show the same side.
    t->SetRotation(flipped ? FacingCamera(t->position()) * Quaternion::Euler(0, 180, 0) : FacingCamera(t->position()));
    t->SetLocalScale(Vector3::one() * characterScale);
    if (animalTapCollision) {
        // The tap shape becomes a child of the animal, which is why HandleTap goes from the object
        // hit to its parent.
        GameObject* tap = animal->scene()->Instantiate(animalTapCollision.get(), t, false);
        tap->SetActive(true);
    }
    Animator* anim = animal->GetComponent<Animator>();
    // An animal found inactive here ends the sequence for good; it has to be started again to walk
    // once more.
    while (animal && animal->activeInHierarchy()) {
        co_await WaitSeconds{Random::Range(minBehaviourPauseTime, maxBehaviourPauseTime)};
        if (!animal) co_return;
        t = animal->transform();
        const Vector3 start = t->localPosition();
        const Vector3 destination = QuillUtils::GetRandomXZ(bounds);
        // A distance of 3 at speed 0.5 takes 6 seconds. The lower limit on the speed avoids
        // dividing by zero, and a distance of 0 gives a time of 0, so the loop below and its
        // division are skipped.
        const float walkTime = Vector3::Distance(start, destination) / std::max(0.01f, behaviourWalkSpeed);
        // Walking from x 2 to x -1 gives 3, so the animal is turned half round. Equal x values
        // count as this direction too.
        const bool towardsNegativeX = start.x - destination.x >= 0.0f;
        if (anim && anim->hasController()) anim->SetBool("Walking", true);
        for (float time = 0.0f; time < walkTime;) {
            co_await WaitNextFrame{};
            if (!animal) co_return;
            time += Time::deltaTime;
            t->SetLocalPosition(Vector3::Lerp(start, destination, time / walkTime));
            // Worked out at each step because the lean changes as the walk moves the animal nearer
            // to the camera or further off.
            const Quaternion face = FacingCamera(t->position());
            t->SetRotation(towardsNegativeX ? face * Quaternion::Euler(0, 180, 0) : face);
        }
        if (anim && anim->hasController()) anim->SetBool("Walking", false);
    }
}

// ---- touches ------------------------------------------------------------------------------------

bool SanctuaryManager::TakesTouches() const {
    // Popups and the FTUE panel can lie over the main menu, so it is not enough that the main menu
    // is shown.
    return GameController::currentState == GameStates::MAIN_MENU && PanelShown(PanelID::MainMenu) &&
           !PanelShown(PanelID::Popups) && !PanelShown(PanelID::FTUE);
}

bool SanctuaryManager::IsSwipe(Vector2 drag, float screenWidth, float minSwipe) {
    if (!(screenWidth > 0.0f)) return false;
    // On a screen 1000 wide with a minimum of 0.2, a drag of (-250, 100) is a swipe; (150, 0) is
    // too short and (250, 300) is more upright than sideways.
    return std::abs(drag.x) > std::abs(drag.y) && std::abs(drag.x) / screenWidth >= minSwipe;
}

void SanctuaryManager::Update() {
    if (!owner_) return;
    if (!TakesTouches()) {
        // A press under way is forgotten when touches stop being taken, so letting go after a
        // panel has closed again is not read as a tap or swipe.
        pressed_ = false;
        return;
    }
    UIMainMenu* menu = UIMainMenu::instance;
    if (menu && !menu->SwipeHandOn()) {
        // Time counts only while touches are taken and the hand is off; 60 seconds without a press
        // bring the hand up.
        timeSinceInput += Time::deltaTime;
        if (timeSinceInput > 60.0f) menu->ShowSwipeHand();
    }
    // Handled before the release, so a press and release within one frame still count as a tap.
    if (InputUtil::MousePressed()) {
        timeSinceInput = 0.0f;
        pressPosition_ = InputUtil::MousePosition();
        // A press on the interface belongs to it: neither a swipe nor a tap on an animal.
        pressed_ = !GameController::InputConsumed && !EventSystem::IsPointerOverGameObject(Input::GetTouch(0).fingerId);
    }
    if (!InputUtil::MouseReleased() || !pressed_) return;
    pressed_ = false;
    if (PanelShown(PanelID::TitleScreen)) return;
    timeSinceInput = 0.0f;
    const Vector2 release = InputUtil::MousePosition();
    const Vector2 drag = release - pressPosition_;
    if (IsSwipe(drag, static_cast<float>(Screen::width), minSwipeDist)) {
        if (menu) {
            // The habitats follow the finger: dragging to the right brings in the previous one, to
            // the left the next.
            if (drag.x > 0.0f) menu->PrevHabitat();
            else menu->NextHabitat();
        }
        return;
    }
    HandleTap(release);
}

void SanctuaryManager::HandleTap(Vector2 screen) {
    if (EventSystem::IsPointerOverGameObject()) return;
    if (!sanctuaryCamera) return;
    RaycastHit hit;
    // The ray tests the animal layers alone, so fences and ground in front of an animal do not
    // catch the tap unless they are on those layers.
    if (!Physics::Raycast(sanctuaryCamera->ScreenPointToRay({screen.x, screen.y, 0.0f}), hit, Physics::kInfinity,
                          animalLayerMask))
        return;
    GameObject* tapped = hit.gameObject();
    // The object hit is normally the tap shape under the animal; one without a parent is taken as
    // the model itself.
    Transform* model = tapped->transform()->parent() ? tapped->transform()->parent() : tapped->transform();
    SanctuaryCameraManager::Focus(model, 1.5f);
    Audio::Play("Tick");
    // Remembers the animal in focus until the camera's ResetTargets clears it.
    SnappingTransform = Ref<GameObject>(model->gameObject());
    GameController::InputConsumed = true;
    if (PanelManager* panels = PanelManager::Instance) panels->SwitchToScreen(PanelID::MainMenu, PanelID::CharacterDetails);
    // The link may sit on the object hit or further up, and inactive objects are searched too.
    // Without a link the panel has still been switched, but no character is selected.
    const SanctuarySkinLink* link = tapped->GetComponentInParent<SanctuarySkinLink>(true);
    if (link && CharacterScreensHook::instance) CharacterScreensHook::instance->SelectSkin(link->skinIndex, model->gameObject());
}

}  // namespace tw
