#pragma once
// What the round controller and the roster call in subsystems that live elsewhere: the player
// bodies, panels, HUD, sanctuary, ground spawner, backdrop, camera, analytics, adverts, popups,
// notifications, remote settings and challenge levels. Each is a small interface with a
// class-wide `instance`, set by the subsystem when it exists (and cleared when it goes); while it
// is null the round skips the call, so the round runs on its own.
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

#include "platform/base/vector.h"
#include "progression/environments.h"

namespace tw {

class GameObject;

// One player body (the PlayerObject component implements it).
class PlayerBodyHook {
public:
    virtual ~PlayerBodyHook() = default;
    virtual GameObject* Object() = 0;
    virtual void Die(std::string_view reason) = 0;  // ignored by a body that is already dead
    virtual void Reset() = 0;
    virtual void SetMyTurn() = 0;
    virtual void SwapSkin(int skinID) = 0;
    virtual bool IsGrounded() const = 0;
    virtual Vector3 Position() const = 0;
    virtual void MovePosition(Vector2 position) = 0;  // through its physics body
    virtual void SetKinematic(bool kinematic) = 0;
    virtual void SetGravityScale(float scale) = 0;
    virtual void SetTrail(bool on) = 0;
    virtual std::string CharacterName() const = 0;
    virtual int CharacterAge() const = 0;

    // The body living on an object, or null. Set by the body subsystem.
    static inline std::function<PlayerBodyHook*(GameObject*)> Of;
    // The body that holds the turn, or null. Set by the body subsystem.
    static inline std::function<PlayerBodyHook*()> Current;
    // The class-wide tuning (the gravity modifier) the bodies share. Set by the body subsystem.
    static inline std::function<void(float)> SetGravityModifier;

    static PlayerBodyHook* On(GameObject* object) { return object && Of ? Of(object) : nullptr; }
    static PlayerBodyHook* CurrentBody() { return Current ? Current() : nullptr; }
};

// Screens by panel name ("HUD", "EOR", "Nav", "Pause", "MainMenu").
class PanelsHook {
public:
    virtual ~PanelsHook() = default;
    virtual void SwitchToScreen(std::string_view from, std::string_view to) = 0;
    virtual void SetPanelEnabled(std::string_view panel, bool enabled) = 0;
    virtual bool IsPanelShown(std::string_view panel) const { return false; }
    static inline PanelsHook* instance = nullptr;
};

// The in-round display (GameUIController implements it): the score and coin labels.
class HudHook {
public:
    virtual ~HudHook() = default;
    virtual void SetScore(int score) = 0;
    virtual void UpdateCoins() = 0;  // shows the round controller's balance
    static inline HudHook* instance = nullptr;
};

class SanctuaryHook {
public:
    virtual ~SanctuaryHook() = default;
    virtual void Init() = 0;
    virtual void RefreshIncomeAllRates() = 0;
    virtual void ProcessInactiveIncomeAll(double hours) = 0;
    virtual double SmallestHoursUntilMaxed() const = 0;  // infinity when nothing will fill
    virtual int64_t LastAppExit() const = 0;            // binary date; 0 when unset
    virtual void SetLastAppExit(int64_t binaryDate) = 0;
    virtual bool Rescuing() const = 0;
    virtual void SetRescuing(bool rescuing) = 0;
    virtual void SpawnRescueCharacter(Vector3 position, bool reroll) = 0;
    virtual void StartRescue() = 0;
    virtual bool CanAffordHabitatUpgrade(int coins) const = 0;
    virtual void ShowReward(int characterIndex, const std::string& model, const std::string& name) = 0;
    // The sanctuary's tables for the catalogue: food to grow from an age (-1: no table), and
    // whether the habitat of an environment has room left.
    virtual int FoodRequiredForAge(int age) const { return -1; }
    virtual bool IsHabitatFull(Environments environment) const { return false; }
    static inline SanctuaryHook* instance = nullptr;
};

class GroundSpawnerHook {
public:
    virtual ~GroundSpawnerHook() = default;
    virtual void Reset() = 0;
    virtual void Init() = 0;
    virtual void ClearPlatforms() = 0;
    virtual std::string NearestActiveKitName(Vector3 position) const = 0;  // "" when no kit is active
    static inline GroundSpawnerHook* instance = nullptr;
};

class BackdropHook {
public:
    virtual ~BackdropHook() = default;
    virtual void ResetBackdrop() = 0;
    virtual void EnableBackdrop(Environments environment) = 0;
    virtual void DisableAllKits() = 0;
    static inline BackdropHook* instance = nullptr;
};

class CameraHook {
public:
    virtual ~CameraHook() = default;
    virtual void Reset() = 0;
    static inline CameraHook* instance = nullptr;
};

class EndOfRoundHook {
public:
    virtual ~EndOfRoundHook() = default;
    virtual void SetOfferRescueContinue(bool offer) = 0;
    virtual void ResetJackpotBonus() = 0;
    // Moves the experience slider between two fractions of the level span.
    virtual void SetExperienceSlider(float from, float to, float seconds) {}
    // Spends the price of a random character and gives one (the buy-character popup's confirm).
    virtual void UnlockRandomCharacter() {}
    static inline EndOfRoundHook* instance = nullptr;
};

// The character screens (UICharacterDetails implements it): the details panel refreshed for a
// character, and the new-character badge raised when one is collected.
class CharacterDetailsHook {
public:
    virtual ~CharacterDetailsHook() = default;
    virtual void RefreshDetails(int characterIndex) = 0;  // on the next frame
    virtual void ShowNewCharacter() = 0;
    static inline CharacterDetailsHook* instance = nullptr;
};

// Engine analytics, the attribution service and the games service.
// Event sorts a name by its service: "progression" (params status, level, score), a design event
// when the part before ':' is a design category ("AdSource:Jackpot", "Tutorial:Step1",
// "SanctuaryLevelUp:SAVANNAH"; a "value" param is its value), an engine event otherwise.
class AnalyticsHook {
public:
    virtual ~AnalyticsHook() = default;
    virtual void Init() = 0;
    virtual void Reconnect() = 0;
    virtual void Event(const std::string& name, const nlohmann::ordered_json& params) = 0;
    virtual void AttributionEvent(const std::string& name, const std::string& value) = 0;
    virtual void ReportScore(int score) = 0;
    virtual void UnlockDistanceAchievement(int which) = 0;  // 1 or 2
    static inline AnalyticsHook* instance = nullptr;
};

// The rate-me popup the round opens before a round when the rate-me round is reached (the
// interface's UIManager implements it; the popup's buttons send the answer).
class RateMeHook {
public:
    virtual ~RateMeHook() = default;
    virtual void RateMePopup() = 0;
    static inline RateMeHook* instance = nullptr;
};

// The first-time experience (UIFTUEManager implements it): the sanctuary's explanation panels
// and the hints the menus show until the player has seen them.
class FtueHook {
public:
    virtual ~FtueHook() = default;
    virtual void EnteredSanctuary() = 0;         // each time the main menu becomes active
    virtual bool BitBoxPressed() = 0;            // the rescue button: true when the tutorial takes the press
    virtual void FirstCharacterUnlocked() = 0;
    virtual void SwipedHabitat() = 0;
    virtual bool ShouldShowEORSanctuaryHand() const = 0;
    virtual bool ShouldShowUpgradeHand() const = 0;
    virtual bool ShouldShowSwipeHand() const = 0;
    static inline FtueHook* instance = nullptr;
};

// Rewarded videos: exactly one of the two actions runs, once (AdManager implements it).
class AdsHook {
public:
    virtual ~AdsHook() = default;
    virtual void Init() = 0;
    virtual void ShowRewarded(const std::string& placement, std::function<void()> onSuccess,
                              std::function<void()> onFailure) = 0;
    virtual bool RewardedReady() const = 0;
    virtual bool InterstitialReady() const = 0;
    static inline AdsHook* instance = nullptr;
};

class PopupHook {
public:
    virtual ~PopupHook() = default;
    virtual void CloseOpen() = 0;
    // Queues the default popup: title and message string ids, confirm label, message substring.
    virtual void Queue(const std::string& title, const std::string& message, const std::string& confirm,
                       const std::string& substring) = 0;
    static inline PopupHook* instance = nullptr;
};

class NotificationsHook {
public:
    virtual ~NotificationsHook() = default;
    virtual void Init() = 0;
    virtual void CancelAll() = 0;
    virtual void Schedule(double delaySeconds, const std::string& title, const std::string& body,
                          const std::string& sound) = 0;
    static inline NotificationsHook* instance = nullptr;
};

// Remote settings; their built-in defaults while the service is absent (RemoteSync implements it).
class RemoteSettingsHook {
public:
    virtual ~RemoteSettingsHook() = default;
    virtual int RewardedAdFreeCoinsMin() const = 0;
    virtual int RewardedAdFreeCoinsMax() const = 0;  // exclusive
    virtual int RateRoundShown() const = 0;
    virtual int RoundsTilRateResurface() const = 0;
    virtual int DoubleClickerCoinsDurationMins() const = 0;
    virtual int RareSightingDurationMins() const = 0;
    virtual int CrossPromoBundleVersion() const = 0;
    virtual bool CrossPromoEnabled() const = 0;
    virtual bool CrossPromoPanel() const = 0;
    static inline RemoteSettingsHook* instance = nullptr;
    static constexpr int kRewardedAdFreeCoinsMin = 50;
    static constexpr int kRewardedAdFreeCoinsMax = 100;
    static constexpr int kRateRoundShown = 15;
    static constexpr int kRoundsTilRateResurface = 30;
    static constexpr int kDoubleClickerCoinsDurationMins = 5;
    static constexpr int kRareSightingDurationMins = 10;
    static constexpr int kCrossPromoBundleVersion = 0;
    static constexpr bool kCrossPromoEnabled = true;
    static constexpr bool kCrossPromoPanel = false;
    static int RateRound() { return instance ? instance->RateRoundShown() : kRateRoundShown; }
    static int RateResurface() { return instance ? instance->RoundsTilRateResurface() : kRoundsTilRateResurface; }
};

class ChallengeHook {
public:
    virtual ~ChallengeHook() = default;
    virtual void InitButtons() = 0;
    virtual void RestartCurrentLevel() = 0;  // deactivate and re-activate its root
    virtual void DestroyCurrentLevel() = 0;
    virtual int CurrentLevelType() const = 0;
    virtual void ShowLevelSelect(int challengeType) = 0;
    virtual bool LevelLive() const = 0;
    // The live level is won (its finish line was reached by both animals).
    virtual void Win() {}
    virtual void SetScoreLabel(const std::string& text) {}  // the challenge HUD's score
    static inline ChallengeHook* instance = nullptr;
};

// The settings the player stored (mute, the sound levels), applied by the round at start (the
// settings screen's UISettings implements it).
class SettingsHook {
public:
    virtual ~SettingsHook() = default;
    virtual void ApplyStoredSettings() = 0;
    static inline SettingsHook* instance = nullptr;
};

// The main menu: the HUD's way back and the habitat-upgrade button.
class MenuHook {
public:
    virtual ~MenuHook() = default;
    virtual void BackToSanctuary() = 0;  // the HUD's way back: Die, then EnterSanctuary
    virtual bool HabitatUpgradeButtonLive() const { return false; }  // its animator is active and enabled
    virtual void SetHabitatUpgradeInactive(bool inactive) {}
    // The sanctuary's play button: a run in the environment of the habitat in view.
    virtual void PressPlay() {}
    static inline MenuHook* instance = nullptr;
};

}  // namespace tw
