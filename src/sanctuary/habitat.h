#pragma once
// One enclosure of the sanctuary, bound to one environment: it shows the owned animals of that
// environment walking about, has a level bought with coins (more room for animals and for coins),
// fills with coins from its animals' income every frame and while the game was closed, shows a
// coin pile by how full it is, and empties into the balance when collected.
//
// Stored per environment ENV ("SAVANNAH"): "CurrentCoinsENV", "CurrentLevelENV",
// "SavedCoinAccumulationENV" (the carried fraction as decimal text); per index: "HabitatData_N"
// (the HabitatSaveData record).
#include <limits>
#include <optional>
#include <string>
#include <vector>

#include "platform/anim/animator.h"
#include "platform/base/rect.h"
#include "platform/scene/component.h"
#include "platform/scene/ref.h"
#include "progression/environments.h"
#include "sanctuary/habitat_save_data.h"
#include "util/stored_keys.h"

namespace tw {

struct GameSkin;

class Habitat : public Behaviour {
public:
    static constexpr std::string_view savePrefix = StoredKeys::HabitatDataPrefix.name;

    // Editor data.
    Environments environment = Environments::SAVANNAH;
    std::vector<Ref<GameObject>> upgradeArt;  // one look per level; the count is the number of levels
    std::vector<Ref<GameObject>> coinPiles;   // small, medium, large
    Ref<GameObject> characterHolder;
    // Where animals stand and walk, in the holder's local x-z plane: x, y is the centre (as
    // QuillUtils::GetRandomXZ reads a rectangle), width and height its size.
    Rect bounds{0.0f, 0.0f, 4.0f, 3.0f};
    // When set, the bounds come from it instead: its local position is the centre and its local
    // scale x and z the size (the art's walkable rectangle inside the fences).
    Ref<GameObject> boundsObject;
    Ref<Animator> anim;

    // Runtime.
    std::vector<Ref<GameObject>> currentCharacters;
    double coinAccumulation = 0.0;
    int HabitatIndex = 0;
    float CurrentIncomeRate = 0.0f;  // coins per hour
    std::optional<HabitatSaveData> data;

    void Fields(FieldVisitor& v) override;
    static void Methods(MethodTable& m);
    void Awake() override;
    void Start() override;
    void OnApplicationPause(bool paused) override;
    void OnApplicationQuit() override;

    // Stored values.
    int CurrentCoins() const;
    void SetCurrentCoins(int coins);  // stores min(coins, MaxCoins), at least 0; refreshes the pile
    int CurrentLevel() const;
    void SetCurrentLevel(int level);
    int MaxCoins() const;
    int NextMaxCoins() const;
    int CollectibleSpaceForAnimals() const;
    int NextCollectibleSpaceForAnimals() const;
    int NumAnimals() const;
    bool IsFull() const;
    int NumLevels() const { return static_cast<int>(upgradeArt.size()); }
    // The stored fraction; a value that is not a finite number from 0 up reads as 0 with one
    // warning naming the key.
    double SavedCoinAccumulation() const;
    void SetSavedCoinAccumulation(double value);
    std::string HabitatName() const;
    void SetHabitatName(const std::string& name);
    bool HabitatUnlocked() const;
    void SetHabitatUnlocked(bool unlocked);

    void Load(int index);
    void Save();
    void Purchase();
    void Init();
    // Adds one animal model; with swapOut, in its place (same spot and facing), which it replaces.
    GameObject* SpawnCharacter(const GameSkin& skin, GameObject* swapOut);
    void UpdateUpgradeArt();
    void UpdateCoinPile();
    void CollectCoins();
    void AddCoins(int coins, bool fromAd);
    void RefreshIncomeRate(const std::vector<float>& incomePerHourPerAge);
    void ProcessInactiveIncome(double hoursInactive);
    double HoursUntilMaxed() const;
    // One frame of income: the rate for dt seconds of play, whole coins moved into the habitat.
    void Accumulate(float dt);
    // Moves the whole coins of the accumulation into the habitat (capped), keeping the fraction.
    void MoveWholeCoins();
    // Stores the running fraction (the app is being left).
    void StoreAccumulation();

    // The walkable rectangle now in use.
    Rect WalkBounds() const;
    // The transfer under way (collect), for the displays.
    bool Collecting() const { return collecting_; }

private:
    void ComposeKeys();
    Transform* Holder() const;

    // Composed once: reads during play build no key names.
    std::optional<ComposedKey> coinsKey_, levelKey_, accumulationKey_, dataKey_;
    bool keysComposed_ = false;
    bool accumulating_ = false;
    bool collecting_ = false;
    mutable bool warnedAccumulation_ = false;
};

}  // namespace tw
