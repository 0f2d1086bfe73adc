#pragma once
// The sanctuary's main menu: paging between the habitats (dots, arrows), the collect bubble with
// the habitat's coins, the rescue button, the upgrade button and its popup, the habitat's name
// and its naming field, the play button (a run in the environment of the habitat in view), the
// character-select button, and the two timed boosts bought with a rewarded video.
//
// Boosts, each for its minutes of wall-clock time from when it was bought: double coins doubles
// every habitat's income while the sanctuary earns; rare sighting weights the capture draw
// towards rare and legendary animals.
#include <chrono>
#include <string>
#include <vector>

#include "core/round_hooks.h"
#include "platform/anim/animator.h"
#include "platform/anim/curve.h"
#include "platform/gui/button.h"
#include "platform/gui/input_field.h"
#include "platform/gui/text_label.h"
#include "platform/gui/ui_image.h"
#include "platform/scene/component.h"
#include "platform/scene/ref.h"

namespace tw {

class Habitat;

class UIMainMenu : public Behaviour, public MenuHook {
public:
    static inline UIMainMenu* instance = nullptr;
    static inline Ref<Habitat> CurrentHabitat;  // the habitat shown


    // Editor data.
    std::vector<Ref<UiImage>> paginationDots;
    Ref<GameObject> prevSanctuaryArrow, nextSanctuaryArrow;
    std::vector<Ref<GameObject>> habitatPanels;
    Ref<GameObject> collectBubble;
    Ref<Text> habitatCoinText;
    Ref<Button> rescueButton;
    Ref<GameObject> activeRescueButton, inactiveRescueButton;
    Ref<GameObject> habitatCanUpgradeHierarchy, habitatUpgradeMaxedHierarchy;
    Ref<Text> upgradeCostText;
    Ref<GameObject> upgradeButtonHand;
    Ref<Animator> upgradeButtonAnim;  // its bool "Inactive" greys the button out
    Ref<Animator> flashAnim;
    Ref<GameObject> namingPanel;
    Ref<InputField> namingInputField;
    Ref<Text> habitatNameText;
    Ref<GameObject> habitatPanel, playButtons;
    Ref<GameObject> swipeHand;
    Ref<GameObject> notificationPrefab;
    Ref<Animator> habitatInfoAnim;
    Ref<Text> doubleCoinsTimeText, rareSightingTimeText;  // the time a running boost has left
    Ref<Button> doubleCoinsButton, rareSightingButton;
    float coinCollectLerpDuration = 0.5f;
    AnimationCurve coinCollectLerpCurve;
    Ref<GameObject> defaultNameLabel;  // the environment's name, for a habitat nobody named

    // Runtime.
    float timeSinceUpgradePressed = 1.0f;
    float timeSinceAdCoinsHit = 1.0f;
    int lastTotalCointSet = -1;
    int lastHabitatCointSet = -1;
    bool HabitatPanelOpen = false;

    void Fields(FieldVisitor& v) override;
    static void Methods(MethodTable& m);
    void Awake() override;
    void OnEnable() override;
    void Update() override;
    void OnDestroy() override;

    void OnEnterScreen();
    void PrevHabitat();
    void NextHabitat();
    void ShowSwipeHand();
    bool SwipeHandOn() const;
    void OpenHabitatPanel(const std::string& name, int cost);
    void RescueChar();
    void TryPurchase();
    void UpgradeSanctuary();
    void CollectCoins();
    void StartNaming();
    void ApplyName();
    void CharacterSelectPressed();
    void PlayButtonPressed();
    void DoubleClickerCoinsAd();
    void RareSightingAd();
    static void StartDoubleClickerCoins();
    static void StartRareSighting();
    void AdCoins();
    void SpawnNotification(Transform* animal);
    static bool DoubleCoinsActive();
    static bool RareSightingActive();
    // Forgets the cached boost dates (tests; a store changed underneath).
    static void ResetClassState() { boostsLoaded_ = false; }
    // Seconds a boost has left, 0 when it is not running.
    static long long DoubleCoinsSecondsLeft();
    static long long RareSightingSecondsLeft();

    // The environment a run from this habitat index plays in.
    static Environments EnvironmentForIndex(int index);

    // MenuHook.
    void BackToSanctuary() override;
    bool HabitatUpgradeButtonLive() const override;
    void SetHabitatUpgradeInactive(bool inactive) override;
    void PressPlay() override { PlayButtonPressed(); }

    // The upgrade button or its maxed badge, and the cost, for the habitat in view.
    void RefreshUpgradeHierarchy();

private:
    void RefreshPaging();
    void RefreshHabitatName();
    void RefreshBoosts();
    // The boosts' stored start dates, read once: the frame asks every time.
    static void LoadBoostStarts();
    static inline bool boostsLoaded_ = false;
    static inline int64_t doubleCoinsStart_ = 0, rareSightingStart_ = 0;
    bool owner_ = false;
    long long shownDoubleSeconds_ = -1, shownRareSeconds_ = -1;
};

}  // namespace tw
