/*
 * Turns the advert network's separate events into one outcome for a rewarded video, and passes
 * offerwall calls through. A request stores its two actions and marks itself in flight; the reward
 * and close events then set flags, in either order, and Settle picks an action, clears the state
 * and runs it. The generation number changes when a request starts and when it settles, so a grace
 * timer can tell whether its request is still current. Init has to run before a video is shown,
 * since it installs the event handlers.
 */
#include "services/ad_manager.h"

#include <utility>

#include "platform/base/log.h"
#include "platform/scene/sequence.h"
#include "platform/services/advert_network.h"
#include "util/coroutine_target.h"
#include "util/stored_keys.h"

namespace tw {

namespace {
AdvertNetwork& Network() { return AdvertNetwork::Get(); }

// The number is copied when the timer starts, so it still names the old request if another has
// begun by the end of the wait.
Sequence GraceThenFail(unsigned generation) {
    co_await WaitRealSeconds{AdManager::kLateRewardGrace};
    AdManager::Instance().GraceOver(generation);
}
}  // namespace

AdManager& AdManager::Instance() {
    static AdManager manager;
    return manager;
}

std::string AdManager::AppKey() {
    std::string key = StoredKeys::ReadString(StoredKeys::AdNetworkAppKeyAndroid);
    if (key.empty()) {
        Debug::LogWarning("Adverts: the stored \"AdNetworkAppKeyAndroid\" is empty; using the built-in key");
        key = std::string(StoredKeys::AdNetworkAppKeyAndroid.absentText);
    }
    return key;
}

void AdManager::Init() {
    AdvertNetwork& network = Network();
    AdvertNetwork::Handlers h;
    h.rewardedVideoClosed = [this] { OnRewardedVideoClosed(); };
    h.rewardedVideoRewarded = [this](const std::string& placement) { OnRewardedVideoRewarded(placement); };
    h.rewardedVideoShowFailed = [this](const std::string& reason) { OnRewardedVideoShowFailed(reason); };
    h.offerwallCredited = [this](const std::map<std::string, std::string>& c) { OnOfferwallCredited(c); };
    h.offerwallCreditsFailed = [this](int code, const std::string& d) { OnOfferwallCreditsFailed(code, d); };
    h.offerwallClosed = [this] { OnOfferwallClosed(); };
    h.offerwallShowFailed = [](const std::string&) {};
    // Handlers go in before the network starts, so an event raised during its start already has a
    // receiver. A repeated Init installs them again but skips the start.
    network.SetHandlers(std::move(h));
    network.SetClientSideCallbacks(true);
    if (!initialized_) {
        network.Init(AppKey());
        initialized_ = true;
    }
    ShowIntergrationDebug();
    network.SetAdaptersDebug(true);
    CheckForCredits();
    LoadInterstitial();
}

void AdManager::ResetForTests() {
    rewardedSuceessAction = nullptr;
    rewardedFailedAction = nullptr;
    watchedRewardedAd_ = false;
    waitForRewarded_ = false;
    initialized_ = false;
    inFlight_ = false;
    placement_.clear();
    // Moves on instead of returning to zero: a timer left from before the reset could otherwise
    // match a later request with the same number.
    ++generation_;
}

void AdManager::ShowRewarded(const std::string& placement, std::function<void()> onSuccess,
                             std::function<void()> onFailure) {
    ShowIncentivized(placement, std::move(onSuccess), std::move(onFailure));
}

void AdManager::ShowIncentivized(const std::string& placement, Action onSuccess, Action onFailure) {
    AdManager& ads = Instance();
    if (ads.inFlight_) {
        if (!ads.waitForRewarded_) {
            // One video at a time: the one on screen keeps its actions.
            Debug::LogWarning("Adverts: a video is already on screen; '" + placement + "' fails");
            if (onFailure) onFailure();
            return;
        }
        // The last one closed unwatched and is waiting out its grace: the player moved on.
        ads.Settle(false);
    }
    if (!IsIncentivisedReady()) {
        if (onFailure) onFailure();
        return;
    }
    // All state is in place before the network is called, because the video handlers drop events
    // while inFlight_ is false, even a failure reported from inside that call.
    ads.rewardedSuceessAction = std::move(onSuccess);
    ads.rewardedFailedAction = std::move(onFailure);
    ads.watchedRewardedAd_ = false;
    ads.waitForRewarded_ = false;
    ads.inFlight_ = true;
    ads.placement_ = placement.empty() ? AdPlacement::Default : placement;
    ++ads.generation_;
    Network().ShowRewardedVideo(ads.placement_);
}

bool AdManager::IsIncentivisedReady() { return Network().IsRewardedVideoAvailable(); }

bool AdManager::IsInterstitialReady() { return Network().IsInterstitialReady(); }

void AdManager::LoadInterstitial() { Network().LoadInterstitial(); }

bool AdManager::IsOfferWallReady() { return Network().IsOfferwallAvailable(); }

void AdManager::ShowOfferwall() {
    if (IsOfferWallReady()) Network().ShowOfferwall();
}

void AdManager::CheckForCredits() { Network().GetOfferwallCredits(); }

void AdManager::ShowIntergrationDebug() { Network().ValidateIntegration(); }

void AdManager::Settle(bool success) {
    // Clear first: an action may ask for the next video at once.
    Action run = success ? std::move(rewardedSuceessAction) : std::move(rewardedFailedAction);
    // A moved-from std::function has an unspecified value, so both are emptied explicitly. This
    // also releases whatever the unused action captured.
    rewardedSuceessAction = nullptr;
    rewardedFailedAction = nullptr;
    watchedRewardedAd_ = false;
    waitForRewarded_ = false;
    inFlight_ = false;
    placement_.clear();
    ++generation_;
    if (run) run();
}

void AdManager::StartGrace() {
    // The timer needs an active object to run on. Without one the request fails at the close, and
    // a reward reported afterwards finds nothing in flight and is ignored.
    if (CoroutineTarget* host = CoroutineTarget::Inst; host && host->gameObject()->activeInHierarchy()) {
        host->StartCoroutine(GraceThenFail(generation_));
        return;
    }
    // Nothing to keep time with: no grace.
    Settle(false);
}

void AdManager::OnRewardedVideoRewarded(const std::string& placement) {
    if (!inFlight_) {
        Debug::LogWarning("Adverts: a reward for '" + placement + "' came with no video waiting for it; ignored");
        return;
    }
    // A reward that comes before the close is only noted; the close then settles it, so the
    // success action waits until the video is gone.
    watchedRewardedAd_ = true;
    if (waitForRewarded_) Settle(true);  // the late report, within the grace
}

void AdManager::OnRewardedVideoClosed() {
    if (!inFlight_) return;
    waitForRewarded_ = true;
    if (watchedRewardedAd_) {
        Settle(true);
        return;
    }
    StartGrace();
}

void AdManager::OnRewardedVideoShowFailed(const std::string& reason) {
    if (!inFlight_) return;
    if (!reason.empty()) Debug::LogWarning("Adverts: the video for '" + placement_ + "' failed to show: " + reason);
    Settle(false);
}

void AdManager::OnOfferwallCredited(const std::map<std::string, std::string>& credits) {
    auto read = [&](const char* key) {
        auto it = credits.find(key);
        return it == credits.end() ? std::string() : it->second;
    };
    int amount = 0;
    try {
        // std::stoi throws on a missing or non-numeric entry and on overflow; these end as 0,
        // which logs nothing. Leading digits are enough: "12abc" reads as 12.
        amount = std::stoi(read("credits"));
    } catch (...) {
        amount = 0;
    }
    if (amount > 0)
        Debug::Log("[OFFERWALL] I got OfferwallAdCreditedEvent, current credits = " + std::to_string(amount) +
                   "totalCredits = " + read("totalCredits"));
}

void AdManager::OnOfferwallCreditsFailed(int code, const std::string& description) {
    Debug::Log("[OFFERWALL] " + std::to_string(code));
    Debug::Log("[OFFERWALL] " + description);
}

// Example: the first request gets generation 1 and closes unwatched, a late reward settles it (2),
// and the next request gets 3. The first timer returns with 1, which is not 3, so the new video is
// left alone.
void AdManager::GraceOver(unsigned generation) {
    // Still the same request, still closed without a reward: it was not watched.
    if (inFlight_ && waitForRewarded_ && generation == generation_) Settle(false);
}

void AdManager::OnOfferwallClosed() { CheckForCredits(); }

}  // namespace tw
