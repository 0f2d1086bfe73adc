/*
 * Runs one animal habitat: its stored record, coins and level, the models walking in it, and the
 * income they earn. Income gathers as a fraction in coinAccumulation, and whole coins move from
 * there into the stored coins, up to the limit the sanctuary manager gives for the level.
 * Collecting then eases the stored coins into the round's balance. Load selects the stored keys,
 * Init rebuilds the scene objects from the catalogue, and RefreshIncomeRate must run again when
 * the animals or their ages change. Capacities and limits come from the manager and read as 0
 * while there is none.
 */
#include "sanctuary/habitat.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include <fmt/format.h>

#include "core/game_controller.h"
#include "core/round_hooks.h"
#include "platform/base/log.h"
#include "platform/render/model_renderer.h"
#include "platform/scene/game_object.h"
#include "platform/scene/scene.h"
#include "platform/scene/time.h"
#include "platform/store/prefs.h"
#include "progression/game_skin.h"
#include "progression/sanctuary_skin_link.h"
#include "sanctuary/sanctuary_camera_manager.h"
#include "sanctuary/sanctuary_manager.h"
#include "sanctuary/ui_main_menu.h"
#include "services/ad_manager.h"
#include "services/ui_claim_popup.h"
#include "ui/enable_switch.h"
#include "ui/panel_manager.h"
#include "util/coroutine_target.h"
#include "util/quill_utils.h"

namespace tw {

namespace {

// Without a panel manager a panel counts as hidden, so income and collecting go on.
bool PanelShown(PanelID id) {
    const PanelManager* panels = PanelManager::Instance;
    return panels && panels->IsScreenEnabled(id);
}

// Every frame for the life of the process, on the always-active host: income goes on whatever
// the habitat's own object does.
Sequence AccumulateIncome(Ref<Habitat> habitat) {
    while (habitat) {
        habitat->Accumulate(Time::deltaTime);
        co_await WaitNextFrame{};
    }
}

// Moves `toBalance` coins into the balance while `fromHabitat` leave the habitat, eased over the
// duration. Each step moves only the difference to the eased amount, so income arriving
// meanwhile stays in the habitat and nothing is lost or made by rounding; the last step moves
// the rest.
Sequence TransferCoins(Ref<Habitat> habitat, int toBalance, int fromHabitat, float duration, AnimationCurve curve,
                       bool eased, bool* collecting) {
    // Running totals of what has been moved so far. With 200 to the balance, 100 from the habitat
    // and no easing, a quarter of the duration gives totals of 50 and 25.
    int given = 0, taken = 0;
    float t = 0.0f;
    for (;;) {
        t += Time::deltaTime;
        // A duration of 0 or less finishes in the first step and never reaches the division below.
        const bool done = duration <= 0.0f || t >= duration;
        float e = done ? 1.0f : t / duration;
        // The clamp keeps a curve that overshoots from moving more than the agreed amounts.
        if (!done && eased) e = std::clamp(curve.Evaluate(e), 0.0f, 1.0f);
        const int giveNow = done ? toBalance : static_cast<int>(static_cast<double>(toBalance) * e);
        const int takeNow = done ? fromHabitat : static_cast<int>(static_cast<double>(fromHabitat) * e);
        if (giveNow != given)
            if (GameController* round = GameController::instance) round->SetCoinParam(round->CoinParam() + giveNow - given);
        // The stored amount is read afresh at each step and lowered by the difference; writing
        // back a value remembered from the start would wipe out income earned meanwhile.
        if (takeNow != taken && habitat) habitat->SetCurrentCoins(habitat->CurrentCoins() - (takeNow - taken));
        given = giveNow;
        taken = takeNow;
        if (done) break;
        co_await WaitNextFrame{};
    }
    *collecting = false;
    if (habitat) {
        if (SanctuaryManager* s = SanctuaryManager::instance) s->UpdateUI();
    }
}

}  // namespace

void Habitat::Fields(FieldVisitor& v) {
    Behaviour::Fields(v);
    v("environment", environment);
    v("upgradeArt", upgradeArt);
    v("coinPiles", coinPiles);
    v("characterHolder", characterHolder);
    v("bounds", bounds);
    v("boundsObject", boundsObject);
    v("anim", anim);
    // The environment selects the stored keys, the animals and the income, so a habitat without
    // one has nothing to work on.
    if (environment == Environments::NONE) v.Invalid("environment", "a habitat belongs to SAVANNAH, ARCTIC or JUNGLE");
}

void Habitat::Methods(MethodTable& m) {
    m.Add("Purchase", &Habitat::Purchase);
    m.Add("Init", &Habitat::Init);
    m.Add("UpdateUpgradeArt", &Habitat::UpdateUpgradeArt);
    m.Add("UpdateCoinPile", &Habitat::UpdateCoinPile);
    m.Add("CollectCoins", &Habitat::CollectCoins);
    m.Add("AddCoins", &Habitat::AddCoins);
    m.Add("Save", &Habitat::Save);
}

void Habitat::ComposeKeys() {
    // Composes once; Load clears the mark to have the keys built again for its index.
    if (keysComposed_) return;
    keysComposed_ = true;
    coinsKey_.emplace(StoredKeys::CurrentCoins(environment));
    levelKey_.emplace(StoredKeys::CurrentLevel(environment));
    accumulationKey_.emplace(StoredKeys::SavedCoinAccumulation(environment));
    dataKey_.emplace(StoredKeys::HabitatData(HabitatIndex));
}

void Habitat::Awake() { ComposeKeys(); }

void Habitat::Start() {
    // A second loop would add the income twice per frame.
    if (accumulating_) return;
    accumulating_ = true;
    // On the shared host the loop is out of reach of the StopAllCoroutines call in Init, which is
    // meant for the animals' walks.
    Behaviour* host = CoroutineTarget::Inst ? static_cast<Behaviour*>(CoroutineTarget::Inst) : this;
    host->StartCoroutine(AccumulateIncome(Ref<Habitat>(this)));
}

// ---- stored values ------------------------------------------------------------------------------

int Habitat::CurrentCoins() const { return coinsKey_ ? std::max(0, StoredKeys::ReadInt(*coinsKey_)) : 0; }

void Habitat::SetCurrentCoins(int coins) {
    // The amount is held within 0..MaxCoins, so coins past the limit are dropped here. The inner
    // max keeps the upper bound of the clamp from falling below the lower one.
    const int stored = std::clamp(coins, 0, std::max(0, MaxCoins()));
    // Called often while coins move, so an unchanged amount is not written again; a missing key is
    // written even when the amount is 0.
    if (coinsKey_ && (stored != StoredKeys::ReadInt(*coinsKey_) || !StoredKeys::Has(*coinsKey_)))
        StoredKeys::WriteInt(*coinsKey_, stored);
    UpdateCoinPile();
}

int Habitat::CurrentLevel() const {
    // A stored level past the art (an older or edited save) shows the last level.
    const int level = levelKey_ ? StoredKeys::ReadInt(*levelKey_) : 0;
    // With three levels of art a stored 7 reads as 2; with no art the level is 0.
    return std::clamp(level, 0, std::max(0, NumLevels() - 1));
}

void Habitat::SetCurrentLevel(int level) {
    // Only the lower bound is applied on writing. The upper one is applied on reading, in
    // CurrentLevel.
    if (levelKey_) StoredKeys::WriteInt(*levelKey_, std::max(0, level));
}

int Habitat::MaxCoins() const {
    const SanctuaryManager* s = SanctuaryManager::instance;
    return s ? s->MaxIncomeForLevel(CurrentLevel()) : 0;
}

// Asks for one level above the clamped current one, even at the last level, so the answer there is
// up to the manager.
int Habitat::NextMaxCoins() const {
    const SanctuaryManager* s = SanctuaryManager::instance;
    return s ? s->MaxIncomeForLevel(CurrentLevel() + 1) : 0;
}

int Habitat::CollectibleSpaceForAnimals() const {
    const SanctuaryManager* s = SanctuaryManager::instance;
    return s ? s->GetNumCharsCollectable(CurrentLevel()) : 0;
}

int Habitat::NextCollectibleSpaceForAnimals() const {
    const SanctuaryManager* s = SanctuaryManager::instance;
    return s ? s->GetNumCharsCollectable(CurrentLevel() + 1) : 0;
}

int Habitat::NumAnimals() const {
    const std::vector<GameSkin>* catalogue = SanctuaryManager::Catalogue();
    if (!catalogue) return 0;
    int n = 0;
    for (const GameSkin& skin : *catalogue)
        if (skin.environmentFoundIn == environment && skin.IsUnlocked()) ++n;
    return n;
}

// Counts owned animals and stops at the one that reaches the capacity: with room for 3, the third
// gives true. A capacity of 0 never counts as full, because the count is already 1 at the first
// comparison.
bool Habitat::IsFull() const {
    const int capacity = CollectibleSpaceForAnimals();
    const std::vector<GameSkin>* catalogue = SanctuaryManager::Catalogue();
    if (!catalogue) return false;
    int n = 0;
    for (const GameSkin& skin : *catalogue) {
        if (skin.environmentFoundIn != environment || !skin.IsUnlocked()) continue;
        if (++n == capacity) return true;
    }
    return false;
}

double Habitat::SavedCoinAccumulation() const {
    if (!accumulationKey_ || !StoredKeys::Has(*accumulationKey_)) return 0.0;
    const std::string text = StoredKeys::ReadString(*accumulationKey_);
    char* end = nullptr;
    // Empty text becomes NAN so that it falls through to the warning like other unreadable text.
    const double value = text.empty() ? NAN : std::strtod(text.c_str(), &end);
    // The whole text must be a finite number from 0 up; "12.5x" leaves `end` short of the last
    // character and reads as 0.
    if (!text.empty() && end == text.c_str() + text.size() && std::isfinite(value) && value >= 0.0) return value;
    // Warns once per habitat object, since the value may be read repeatedly.
    if (!warnedAccumulation_) {
        warnedAccumulation_ = true;
        Debug::LogWarning(fmt::format("Stored \"{}\" is \"{}\", not a number of coins from 0 up; read as 0",
                                      accumulationKey_->name.view(), text));
    }
    return 0.0;
}

// NaN, infinity and negative values are stored as 0, so SavedCoinAccumulation accepts what is
// written here. The "{}" format gives the shortest text that reads back as the same double, so the
// fraction survives.
void Habitat::SetSavedCoinAccumulation(double value) {
    if (accumulationKey_)
        StoredKeys::WriteString(*accumulationKey_, fmt::format("{}", std::isfinite(value) && value > 0.0 ? value : 0.0));
}

std::string Habitat::HabitatName() const { return data ? data->name : std::string(); }

void Habitat::SetHabitatName(const std::string& name) {
    // There is nothing to name before a record exists; with one, the new name is saved at once.
    if (!data) return;
    data->name = name;
    Save();
}

bool Habitat::HabitatUnlocked() const { return data && data->isUnlocked; }

void Habitat::SetHabitatUnlocked(bool unlocked) {
    if (data) return;
    data = HabitatSaveData{};
    data->isUnlocked = unlocked;
}

// ---- the record ---------------------------------------------------------------------------------

void Habitat::Load(int index) {
    // The index must be set before ComposeKeys, which builds the record's key from it.
    HabitatIndex = index;
    keysComposed_ = false;
    ComposeKeys();
    // Cleared before the early returns, so missing, empty or unreadable text leaves no record
    // rather than that of an earlier index.
    data.reset();
    if (!StoredKeys::Has(*dataKey_)) return;
    const std::string text = StoredKeys::ReadString(*dataKey_);
    if (text.empty()) return;
    std::string why;
    data = HabitatSaveData::FromJson(text, &why);
    // The stored text stays as it was until the record is saved again.
    if (!data) Debug::LogWarning(
            fmt::format("Stored \"{}\" is not a habitat record ({}); read as absent", dataKey_->name.view(), why));
}

void Habitat::Save() {
    if (!data) return;
    if (!dataKey_) return;
    StoredKeys::WriteString(*dataKey_, data->ToJson());
    Prefs::Save();
}

void Habitat::Purchase() {
    // Purchasing again keeps the existing record, name included, and just saves it.
    if (!data) data = HabitatSaveData{};
    Save();
}

// ---- the animals --------------------------------------------------------------------------------

Transform* Habitat::Holder() const { return characterHolder ? characterHolder->transform() : transform(); }

// Uses the marker object when there is one, taking its local x and z for the position and its
// scale for the size. A mirrored scale of -4 still gives a width of 4.
Rect Habitat::WalkBounds() const {
    if (!boundsObject) return bounds;
    const Transform* t = boundsObject->transform();
    const Vector3 c = t->localPosition();
    const Vector3 s = t->localScale();
    return {c.x, c.z, std::abs(s.x), std::abs(s.z)};
}

// Can be called repeatedly: the old models go and the owned animals are spawned anew at random
// places. The walks are stopped first because they act on the models destroyed next.
void Habitat::Init() {
    StopAllCoroutines();  // the animals' walks
    Scene* scene = gameObject()->scene();
    for (const Ref<GameObject>& model : currentCharacters)
        if (model) scene->Destroy(model.get());
    currentCharacters.clear();
    UpdateUpgradeArt();
    UpdateCoinPile();
    const std::vector<GameSkin>* catalogue = SanctuaryManager::Catalogue();
    if (!catalogue) return;
    for (const GameSkin& skin : *catalogue)
        if (skin.environmentFoundIn == environment && skin.IsUnlocked()) SpawnCharacter(skin, nullptr);
}

// Creates the model of one animal and sets it walking. With `swapOut` the new model takes over the
// old one's place, rotation and camera focus, as when an animal changes its look; without it the
// spot is random within the walk bounds.
GameObject* Habitat::SpawnCharacter(const GameSkin& skin, GameObject* swapOut) {
    SanctuaryManager* manager = SanctuaryManager::instance;
    Scene* scene = gameObject()->scene();
    GameObject* model = scene->CreateGameObject(skin.name, Holder());
    auto* look = model->AddComponent<ModelRenderer>();
    look->model = skin.CurrentModel();
    // Over the ground and its props, which draw at lower orders.
    look->sortingOrder = 5;
    auto* animator = model->AddComponent<Animator>();
    if (manager && manager->HasAnimalAnimations()) animator->SetController(manager->charAnimController);
    currentCharacters.emplace_back(model);
    Transform* t = model->transform();
    if (swapOut)
        t->SetLocalPosition(swapOut->transform()->localPosition());
    else
        t->SetLocalPosition(QuillUtils::GetRandomXZ(WalkBounds()));
    model->AddComponent<SanctuarySkinLink>()->skinIndex = skin.Index();
    // Started on this habitat, not on the shared host, so that Init can stop it.
    if (manager) StartCoroutine(manager->AnimalWanderBehaviour(Ref<GameObject>(model), WalkBounds()));
    // Marks an animal that is ready to grow: not yet at the last age, with a real food need, and
    // that need met. With a need of 10, having eaten 10 qualifies and 9 does not. The test for a
    // need above 0 matters because 0 eaten would otherwise satisfy a need of 0.
    if (skin.CurrentAge() <= 1 && skin.FoodRequiredForLevel() > 0 && skin.FoodEaten() >= skin.FoodRequiredForLevel())
        if (UIMainMenu* menu = UIMainMenu::instance) menu->SpawnNotification(t);
    // The old model's rotation is read, and the camera pointed at the new one, before the old one
    // is destroyed.
    if (swapOut) {
        t->SetLocalRotation(swapOut->transform()->localRotation());
        SanctuaryCameraManager::TargetTransform = Ref<Transform>(t);
        scene->Destroy(swapOut);
        std::erase_if(currentCharacters, [swapOut](const Ref<GameObject>& r) { return r.get() == swapOut; });
    }
    return model;
}

void Habitat::UpdateUpgradeArt() {
    const int level = CurrentLevel();
    // Shows just the piece whose index equals the level: at level 1, upgradeArt[1] is on and the
    // others are off, so the pieces replace one another rather than add up.
    for (size_t i = 0; i < upgradeArt.size(); ++i)
        if (upgradeArt[i]) upgradeArt[i]->SetActive(static_cast<int>(i) == level);
}

void Habitat::UpdateCoinPile() {
    if (coinPiles.size() != 3) {
        Debug::LogError(fmt::format("Habitat '{}' needs exactly 3 coin piles (small, medium, large), has {}", name(),
                                    coinPiles.size()));
        return;
    }
    const SanctuaryManager* s = SanctuaryManager::instance;
    // Picks the pile from the coins held and the level's limit as the manager sees them; without a
    // manager the first pile shows.
    const int show = s ? s->GetHabitatCoinPileSizeIndex(CurrentCoins(), CurrentLevel()) : 0;
    for (int i = 0; i < 3; ++i)
        if (coinPiles[static_cast<size_t>(i)]) coinPiles[static_cast<size_t>(i)]->SetActive(i == show);
}

// ---- coins --------------------------------------------------------------------------------------

void Habitat::CollectCoins() {
    const int coins = CurrentCoins();
    // An empty habitat, an open popup or a transfer still running makes the tap do nothing, so the
    // same coins cannot be collected twice.
    if (coins == 0 || PanelShown(PanelID::Popups) || collecting_) return;
    const std::string_view env = StoredKeys::MemberName(environment);
    Debug::Log(fmt::format("Collecting {} from {}habitat", coins, env));
    if (AdManager::IsInterstitialReady()) {
        // Twice the coins for a video; the single amount when declined or when the video fails.
        EnableSwitch::UpdateUiElement(EnableSwitch::DataField::OfferJackpot, false);
        Ref<Habitat> self(this);
        // The amount is fixed at the tap: with 120 coins the answers add 240 or 120, whatever has
        // been earned since. The Ref lets a late answer find that the habitat is gone.
        UIClaimPopup::ShowPopup(
            coins, [self, coins] { if (self) self->AddCoins(coins * 2, true); },
            [self, coins] { if (self) self->AddCoins(coins, false); });
    } else {
        AddCoins(coins, false);
    }
    // Sent at the tap with the single amount, before the popup has been answered.
    if (auto* a = AnalyticsHook::instance)
        a->Event("sanctuary_leveledup", {{"habitate_name", std::string(env)}, {"coins_collected", coins}});
    if (anim && anim->isActiveAndEnabled()) anim->SetTrigger("Tap");
    if (SanctuaryManager* s = SanctuaryManager::instance) s->UpdateUI();
}

// Starts the move into the balance, which then runs over several frames. With 80 coins held and
// 160 asked for, the balance gains 160 and the habitat loses 80.
void Habitat::AddCoins(int coins, bool fromAd) {
    // Checked again here because a popup answer arrives later than the check in CollectCoins, and
    // AddCoins can also be called by name.
    if (coins <= 0 || collecting_) return;
    if (fromAd)
        if (auto* a = AnalyticsHook::instance) a->Event("AdSource:EORDoubleHabitat", nlohmann::ordered_json::object());
    const UIMainMenu* menu = UIMainMenu::instance;
    const float duration = menu ? menu->coinCollectLerpDuration : 0.5f;
    AnimationCurve curve = menu ? menu->coinCollectLerpCurve : AnimationCurve{};
    // Without a menu, or with a curve that has no keys, the coins move evenly over time.
    const bool eased = menu && !curve.keys.empty();
    // What leaves the habitat is what it holds; a doubled amount comes from the advert.
    const int own = std::min(coins, CurrentCoins());
    // Set before the start, so that a transfer finishing in its first step cannot have its cleared
    // mark set again afterwards.
    collecting_ = true;
    Behaviour* host = CoroutineTarget::Inst ? static_cast<Behaviour*>(CoroutineTarget::Inst) : this;
    host->StartCoroutine(TransferCoins(Ref<Habitat>(this), coins, own, duration, std::move(curve), eased, &collecting_));
}

// Sums the hourly rate of the owned animals here. With rates {10, 20, 40}, one animal of age 0 and
// one of age 2 give 50. An age past the table takes the last rate, and an empty table gives 0.
void Habitat::RefreshIncomeRate(const std::vector<float>& incomePerHourPerAge) {
    float rate = 0.0f;
    if (const std::vector<GameSkin>* catalogue = SanctuaryManager::Catalogue()) {
        for (const GameSkin& skin : *catalogue) {
            if (skin.environmentFoundIn != environment || !skin.IsUnlocked() || incomePerHourPerAge.empty()) continue;
            const int age = std::clamp(skin.CurrentAge(), 0, static_cast<int>(incomePerHourPerAge.size()) - 1);
            rate += incomePerHourPerAge[static_cast<size_t>(age)];
        }
    }
    CurrentIncomeRate = rate;
}

// Credits income for time away. It needs CurrentIncomeRate and the stored coins to be up to date
// first; a negative or non-finite time counts as 0.
void Habitat::ProcessInactiveIncome(double hoursInactive) {
    const double hours = std::isfinite(hoursInactive) ? std::max(0.0, hoursInactive) : 0.0;
    // Past the room left the excess is lost anyway; capping it here keeps the carried fraction
    // exact however far the clock jumped.
    const double room = std::max(0, MaxCoins() - CurrentCoins());
    // With a limit of 100, 90 held and 500 earned, the cap is 11. Added to a saved 0.25 that makes
    // 11.25, from which MoveWholeCoins stores 10 and keeps the 0.25.
    const double earned = std::min(static_cast<double>(CurrentIncomeRate) * hours, room + 1.0);
    // Starts from the saved fraction and replaces the one in memory, so a fraction not yet stored
    // is not carried over.
    coinAccumulation = SavedCoinAccumulation() + std::max(0.0, earned);
}

double Habitat::HoursUntilMaxed() const {
    // With no income the habitat never fills; returning infinity also avoids dividing by 0.
    if (CurrentIncomeRate <= 0.0f) return std::numeric_limits<double>::infinity();
    return std::max(0.0, (static_cast<double>(MaxCoins()) - coinAccumulation) / CurrentIncomeRate);
}

// Adds one frame's income. An open popup or character panel holds back new income, but whole coins
// already gathered still move.
void Habitat::Accumulate(float dt) {
    if (!PanelShown(PanelID::Popups) && !PanelShown(PanelID::CharacterDetails) && dt > 0.0f) {
        const double boost = UIMainMenu::DoubleCoinsActive() ? 2.0 : 1.0;
        // The rate is per hour and dt in seconds: 1800 an hour over 0.5 s adds 0.25 coin, or 0.5
        // while the boost is active.
        coinAccumulation += static_cast<double>(CurrentIncomeRate) * boost / 3600.0 * dt;
    }
    MoveWholeCoins();
}

void Habitat::MoveWholeCoins() {
    // The negated test also leaves on NaN, which must not reach the conversion to int.
    if (!(coinAccumulation >= 1.0)) return;
    const double whole = std::floor(coinAccumulation);
    const int current = CurrentCoins();
    const double room = std::max(0, MaxCoins() - current);
    // Limiting to the room left, itself an int, keeps the conversion in range however much has
    // gathered.
    const int add = static_cast<int>(std::min(whole, room));
    if (add > 0) SetCurrentCoins(current + add);
    // Takes off the whole part even if it did not all fit: 3.4 gathered with room for 2 stores 2
    // and leaves 0.4. A full habitat therefore does not save up income for later.
    coinAccumulation -= whole;
}

void Habitat::StoreAccumulation() { SetSavedCoinAccumulation(coinAccumulation); }

// The fraction lives in memory between frames, so it is stored when the game is paused; resuming
// needs nothing here.
void Habitat::OnApplicationPause(bool paused) {
    if (paused) StoreAccumulation();
}

// Stores the fraction on quitting too, without relying on a pause having come first.
void Habitat::OnApplicationQuit() { StoreAccumulation(); }

}  // namespace tw
