#pragma once
// The sanctuary's one controller: its tuning tables (costs, capacities, income per age, rarity
// weights, food gates, rescue distances), the capture draw that picks a locked character for a
// rescue or a purchase, the food and cage answers for the course, the start of a rescue, habitat
// upgrades, the bound sanctuary displays, the animals' wandering, and the sanctuary's touches:
// a horizontal swipe moves between habitats, a tap on an animal (never through an interface
// element) zooms onto it and opens its details.
#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "core/round_hooks.h"
#include "platform/base/rect.h"
#include "platform/render/camera.h"
#include "platform/scene/component.h"
#include "platform/scene/layers.h"
#include "platform/scene/ref.h"
#include "platform/scene/sequence.h"
#include "progression/environments.h"
#include "world/obstacle_hooks.h"

namespace tw {

class Habitat;
struct GameSkin;

struct RarityGateSpec {
    int score = 0;
    float foodSpawnProbability = 0.0f;
    void Fields(FieldVisitor& v) {
        v("score", score);
        v("foodSpawnProbability", foodSpawnProbability);
    }
};

enum class SanctuaryFocus : int { SANCTUARY = 0, HABITAT = 1, CHARACTER = 2, ITEM = 3 };
TW_ENUM(SanctuaryFocus, SANCTUARY, HABITAT, CHARACTER, ITEM)

class SanctuaryManager : public Behaviour, public SanctuaryHook, public PickupSanctuaryHook {
public:
    static inline SanctuaryManager* instance = nullptr;

    // Editor data.
    Ref<Camera> sanctuaryCamera;
    LayerMask uiLayerMask, habitatLayerMask, animalLayerMask;
    float minSwipeDist = 0.12f;  // of the screen width
    Vector3 titleScreenCameraTarget;
    std::vector<int> habitatUpgradeCosts;
    std::vector<Ref<Habitat>> habitats;  // in swipe order
    int numCharsPerHabitatInitial = 3, numCharsPerHabitatUpdate = 2;
    std::vector<int> maxIncomePerLevel;
    float percentIncomeForSmallCoinPile = 33.0f;
    float percentIncomeForMediumCoinPile = 66.0f;
    std::vector<int> foodRequiredForLevel{10, 25, 0};
    std::vector<int> coinsRequiredForLevel;
    Ref<GameObject> animalTapCollision;  // copied onto every animal
    float characterScale = 1.0f;
    float minBehaviourPauseTime = 1.5f, maxBehaviourPauseTime = 5.0f;
    float behaviourWalkSpeed = 0.8f;
    std::vector<float> incomePerHourPerAge{30.0f, 60.0f, 120.0f};
    std::string charAnimController = "sanctuary_animal";
    std::vector<RarityGateSpec> rarityGatesRegular;
    std::vector<float> rarityProbabilities{0.7f, 0.25f, 0.05f};
    std::vector<int> rarityCaptureDistances{300, 600, 1000};

    // Runtime.
    float timeSinceInput = 0.0f;
    Ref<GameObject> SnappingTransform;
    std::map<Environments, bool> fullHabitats;

    void Fields(FieldVisitor& v) override;
    static void Methods(MethodTable& m);
    void Awake() override;
    void Start() override;
    void Update() override;
    void OnDestroy() override;

    // The habitat in view (the camera's current index), or null.
    Habitat* CurrentHabitat() const;
    Habitat* HabitatFor(Environments environment) const;
    bool IsFull() const;
    int NumCharsCollectible() const;
    int GetNumCharsCollectable(int level) const;
    int MaxIncomeForLevel(int level) const;  // 0 past the table
    void UpdateUI();
    bool TryUpgrade(bool force);
    bool IsHabitatMaxed() const;
    int CurrentUpgradeCost() const;  // -1 when maxed
    void OpenHabitatPanel(int index);
    void ApplyName(std::string name);
    int GetCaptureRarity();
    int GetCaptureCharacterIndex();
    int GetHabitatCoinPileSizeIndex(int coins, int level) const;
    int FoodRequiredForAge(int age) const override;  // 0 past the table
    bool IsHabitatFull(Environments environment) const override;

    // Whether the animals' animation set is in the content (the animals stand still without it).
    bool HasAnimalAnimations() const { return hasAnimalAnimations_; }

    // The catalogue the sanctuary shows (the roster's), or null.
    static std::vector<GameSkin>* Catalogue();

    // Moves one animal about its habitat for as long as it lives (run on the habitat).
    Sequence AnimalWanderBehaviour(Ref<GameObject> animal, Rect bounds);
    // The rotation that turns an animal at that world position to face the sanctuary camera.
    Quaternion FacingCamera(Vector3 position) const;

    // SanctuaryHook.
    void Init() override;
    void RefreshIncomeAllRates() override;
    void ProcessInactiveIncomeAll(double hours) override;
    double SmallestHoursUntilMaxed() const override;
    int64_t LastAppExit() const override;
    // Keeps the latest moment ever stored: a clock set back and forward again earns nothing twice.
    void SetLastAppExit(int64_t binaryDate) override;
    bool Rescuing() const override { return rescuing_; }
    void SetRescuing(bool rescuing) override { rescuing_ = rescuing; }
    void SpawnRescueCharacter(Vector3 position, bool reroll) override;
    void StartRescue() override;
    bool CanAffordHabitatUpgrade(int coins) const override;
    void ShowReward(int characterIndex, const std::string& model, const std::string& name) override;

    // PickupSanctuaryHook.
    bool ShouldSpawnCage() override { return false; }
    bool ShouldSpawnFood() override;
    // The first gate (listed from the highest score down) whose score the round has reached.
    const RarityGateSpec* FoodGateAt(int score) const;
    int SpawnRescueCharacter(Transform* locator, bool reroll) override;

    // Touch handling, one frame: true while the sanctuary takes touches.
    bool TakesTouches() const;
    // A release after a press: a swipe (true) when mostly horizontal and long enough.
    static bool IsSwipe(Vector2 drag, float screenWidth, float minSwipeDist);

    // The last moment the app was left, as stored ("LastAppExit"), 0 when absent or unreadable.
    static int64_t StoredLastAppExit();

private:
    void HandleTap(Vector2 screen);
    int RescueCharacterIndex(bool reroll);
    void PublishCurrentHabitat();

    bool rescuing_ = false;
    bool hasAnimalAnimations_ = false;
    Vector2 pressPosition_;
    bool pressed_ = false;
    bool owner_ = false;
};

}  // namespace tw
