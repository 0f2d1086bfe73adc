#pragma once
// The rewarded-video service of the game. It starts the advert network, keeps the two outcome
// actions of the video in flight and runs exactly one of them, once: success when the network
// reports the reward (before the close, or within a short grace after it, as some networks do),
// failure when the video closes unwatched, cannot be shown or there is no fill. Lives for the
// whole process (no scene object); the round reaches it through AdsHook.
#include <functional>
#include <map>
#include <string>

#include "core/round_hooks.h"

namespace tw {

// The placements, by the names the network and the reports know them.
namespace AdPlacement {
inline constexpr const char* Coins = "Coins";                // jackpot bonus coins
inline constexpr const char* Rescue = "Rescue";              // retry a rescue
inline constexpr const char* Claim = "Claim";                // the claim popup's doubled coins
inline constexpr const char* DoubleCoins = "doublecoins";    // the timed double coins and the end-of-round doubling
inline constexpr const char* RareSighting = "RareSighting";  // the timed rare sighting
inline constexpr const char* Jackpot = "default";            // the end-of-round jackpot spin
inline constexpr const char* RescueRestart = "RescueRestart";
inline constexpr const char* Default = "DefaultRewardedVideo";  // what an empty name plays
}  // namespace AdPlacement

class AdManager : public AdsHook {
public:
    using Action = std::function<void()>;

    // The network's application key: the stored "AdNetworkAppKeyAndroid" (the desktop plays the
    // Android build's), whose default is the game's own key.
    static std::string AppKey();
    // How long after an unwatched close a reward report still counts.
    static constexpr float kLateRewardGrace = 2.0f;

    static AdManager& Instance();

    // Shows a rewarded video for the placement ("DefaultRewardedVideo" when empty). Exactly one
    // of the actions runs, once (either may be empty). While a video is on screen another
    // request fails at once; a request made while the last one waits out its grace ends that
    // one as failed first.
    static void ShowIncentivized(const std::string& placement, Action onSuccess, Action onFailure);
    static bool IsIncentivisedReady();
    // Whether the network has an interstitial ready (loaded at start, never shown): what the
    // offers that only need an advert network with fill ask.
    static bool IsInterstitialReady();
    static void LoadInterstitial();
    static bool IsOfferWallReady();
    static void ShowOfferwall();
    static void CheckForCredits();
    static void ShowIntergrationDebug();

    // What the harness and the tests look at.
    bool inFlight() const { return inFlight_; }
    bool waitForRewarded() const { return waitForRewarded_; }
    bool watchedRewardedAd() const { return watchedRewardedAd_; }
    bool initialized() const { return initialized_; }
    const std::string& placement() const { return placement_; }
    // Forgets the video in flight without running either action, and the initialisation (tests).
    void ResetForTests();

    // AdsHook
    void Init() override;
    void ShowRewarded(const std::string& placement, std::function<void()> onSuccess,
                      std::function<void()> onFailure) override;
    bool RewardedReady() const override { return IsIncentivisedReady(); }
    bool InterstitialReady() const override { return IsInterstitialReady(); }

    // The network's events (public so the tests can deliver them in any order).
    void OnRewardedVideoRewarded(const std::string& placement);
    void OnRewardedVideoClosed();
    void OnRewardedVideoShowFailed(const std::string& reason);
    void OnOfferwallCredited(const std::map<std::string, std::string>& credits);
    void OnOfferwallCreditsFailed(int code, const std::string& description);
    void OnOfferwallClosed();
    // The grace after an unwatched close ran out: that request failed (when it is still the one).
    void GraceOver(unsigned generation);

private:
    AdManager() = default;
    void Settle(bool success);
    void StartGrace();

    Action rewardedSuceessAction;
    Action rewardedFailedAction;
    bool watchedRewardedAd_ = false;
    bool waitForRewarded_ = false;
    bool initialized_ = false;
    bool inFlight_ = false;
    std::string placement_;
    unsigned generation_ = 0;  // which request a grace timer belongs to
};

}  // namespace tw
