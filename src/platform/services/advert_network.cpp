/*
 * Simulates an advert network: the mode and seed decide which videos are available and how they
 * end, and results come back through handlers_. Load picks the fill for the next video,
 * ShowRewardedVideo puts it on the view, Tick counts it down, and EndVideo queues the callbacks
 * and loads again. Callbacks are posted as events that Tick runs, so Tick has to be called
 * regularly for anything to be reported. A video needs Init, a view and a fill first.
 */
#include "platform/services/advert_network.h"

#include "platform/base/log.h"

namespace tw {

namespace {
// Mixed into the seed so that this stream differs from another generator started with the same
// seed.
constexpr uint64_t kStreamSalt = 0x5ad5ad5ad5ad5ad5ull;
constexpr int kOfferwallNoFill = 508;
}  // namespace

AdvertNetwork& AdvertNetwork::Get() {
    static AdvertNetwork network;
    return network;
}

bool AdvertNetwork::ParseMode(std::string_view text, AdvertMode& mode) {
    for (AdvertMode m : {AdvertMode::Always, AdvertMode::Never, AdvertMode::Flaky, AdvertMode::LateReward}) {
        // Comparing with ModeName keeps one set of spellings for both directions. The match is
        // exact, and mode is left untouched when nothing fits.
        if (ModeName(m) == text) {
            mode = m;
            return true;
        }
    }
    return false;
}

std::string_view AdvertNetwork::ModeName(AdvertMode mode) {
    switch (mode) {
        case AdvertMode::Always: return "always";
        case AdvertMode::Never: return "never";
        case AdvertMode::Flaky: return "flaky";
        case AdvertMode::LateReward: return "late-reward";
    }
    return "always";
}

// Replaces the whole object with a fresh one, so call this before Init, SetView and the setting of
// handlers; what they stored earlier is dropped.
void AdvertNetwork::Configure(AdvertMode mode, uint64_t seed) {
    *this = AdvertNetwork();
    mode_ = mode;
    stream_ = seed ^ kStreamSalt;
    Load();
}

// Load draws one number per call in flaky mode and none in the others, so the same seed and the
// same run of loads repeat the same fills.
uint64_t AdvertNetwork::NextRandom() {
    // splitmix64: a stream of its own.
    uint64_t z = (stream_ += 0x9e3779b97f4a7c15ull);
    z = (z ^ (z >> 30)) * 0xbf58476d1ce4e5b9ull;
    z = (z ^ (z >> 27)) * 0x94d049bb133111ebull;
    return z ^ (z >> 31);
}

void AdvertNetwork::Load() {
    switch (mode_) {
        case AdvertMode::Always: fill_ = Fill::RewardThenClose; break;
        case AdvertMode::Never: fill_ = Fill::None; break;
        case AdvertMode::LateReward: fill_ = Fill::CloseThenReward; break;
        // The remainder is 0, 1 or 2, so the cast counts on the values of Fill being numbered that
        // way.
        case AdvertMode::Flaky: fill_ = static_cast<Fill>(NextRandom() % 3); break;
    }
    refillIn_ = kRefillSeconds;
}

void AdvertNetwork::Init(const std::string& appKey) {
    appKey_ = appKey;
    initialized_ = true;
    Debug::Log("Adverts: simulated network started, mode " + std::string(ModeName(mode_)));
}

void AdvertNetwork::ValidateIntegration() const {
    Debug::Log(std::string("Adverts: integration ") + (initialized_ ? "valid" : "not initialised") + ", key '" +
               appKey_ + "', client-side callbacks " + (clientSideCallbacks_ ? "on" : "off"));
}

bool AdvertNetwork::IsRewardedVideoAvailable() const { return initialized_ && fill_ != Fill::None && !showing_; }

void AdvertNetwork::ShowRewardedVideo(const std::string& placement) {
    // Failures are posted too, never reported from inside the call. The handler is looked up when
    // the event runs, so one replaced in between is respected.
    auto fail = [this](std::string reason) {
        Post([this, reason] {
            if (handlers_.rewardedVideoShowFailed) handlers_.rewardedVideoShowFailed(reason);
        });
    };
    // The checks come before any state changes: a refused call leaves a running video and a
    // pending late reward as they were.
    if (!initialized_) return fail("the network is not initialised");
    if (showing_) return fail("a video is already on screen");
    if (fill_ == Fill::None) return fail("no fill");
    if (!view_) return fail("nothing to show the video on");
    // A new video ends a late reward still to come for the one before: it is never reported.
    lateRewardIn_ = -1.0f;
    // The state is complete before Present, so a view that calls back at once finds the video
    // showing.
    showing_ = true;
    showingFill_ = fill_;
    placement_ = placement;
    secondsLeft_ = kVideoSeconds;
    view_->Present(placement);
}

// Before Init this leaves the interstitial unloaded, and it must be called again afterwards.
void AdvertNetwork::LoadInterstitial() { interstitialLoaded_ = initialized_; }

// Shares the rewarded video's fill, so in flaky mode readiness can change with each Load.
bool AdvertNetwork::IsInterstitialReady() const { return interstitialLoaded_ && fill_ != Fill::None; }

bool AdvertNetwork::IsOfferwallAvailable() const { return false; }

void AdvertNetwork::ShowOfferwall() {
    Post([this] {
        if (handlers_.offerwallShowFailed) handlers_.offerwallShowFailed("no offerwall on this network");
    });
}

void AdvertNetwork::GetOfferwallCredits() {
    // Before Init there is no callback at all, neither credits nor failure.
    if (!initialized_) return;
    if (fill_ == Fill::None) {
        Post([this] {
            if (handlers_.offerwallCreditsFailed) handlers_.offerwallCreditsFailed(kOfferwallNoFill, "no offerwall fill");
        });
        return;
    }
    Post([this] {
        if (handlers_.offerwallCredited) handlers_.offerwallCredited({{"credits", "0"}, {"totalCredits", "0"}});
    });
}

void AdvertNetwork::SetView(AdvertView* view) {
    if (view_ == view) return;
    // The old view is going (or gone): the video on it ends unwatched, without touching it.
    view_ = nullptr;
    // With view_ null, EndVideo skips Dismiss. The closed event is still posted, but no reward.
    if (showing_) EndVideo(false);
    view_ = view;
}

void AdvertNetwork::CloseByPlayer() {
    // Closing with time left, say 3 seconds, counts as unwatched and earns nothing.
    if (showing_) EndVideo(secondsLeft_ <= 0.0f);
}

void AdvertNetwork::EndVideo(bool watched) {
    // Copied first, because the fields are cleared below while the events still need them.
    const std::string placement = placement_;
    const Fill order = showingFill_;
    showing_ = false;
    showingFill_ = Fill::None;
    placement_.clear();
    secondsLeft_ = 0.0f;
    // Dismissed only after showing_ is false, so a CloseByPlayer call from the view cannot end the
    // video twice.
    if (view_) view_->Dismiss();
    if (watched && order == Fill::RewardThenClose) {
        Post([this, placement] {
            if (handlers_.rewardedVideoRewarded) handlers_.rewardedVideoRewarded(placement);
        });
    }
    Post([this] {
        if (handlers_.rewardedVideoClosed) handlers_.rewardedVideoClosed();
    });
    // The countdown begins in the next Tick, which runs the closed event first, so the reward
    // comes after it.
    if (watched && order == Fill::CloseThenReward) {
        lateRewardIn_ = kLateRewardDelay;
        latePlacement_ = placement;
    }
    Load();
}

void AdvertNetwork::Tick(float realSeconds) {
    // Events posted while these run wait for the next tick.
    std::deque<std::function<void()>> due;
    // Handlers may post while the loop runs; swapping keeps events_ free to grow without upsetting
    // the iteration.
    due.swap(events_);
    for (auto& event : due) event();
    // Never mode also has an empty slot but is left out here, so it stays empty.
    if (mode_ == AdvertMode::Flaky && fill_ == Fill::None && !showing_) {
        // An empty slot tries again a moment later, as a network's does.
        refillIn_ -= realSeconds;
        // The new draw may be empty again; Load has then restarted the wait.
        if (refillIn_ <= 0.0f) Load();
    }
    if (showing_) {
        secondsLeft_ -= realSeconds;
        if (secondsLeft_ <= 0.0f) {
            secondsLeft_ = 0.0f;
            EndVideo(true);
        }
    } else if (lateRewardIn_ >= 0.0f) {
        // A negative value means no reward is pending. Reaching exactly 0 still counts as pending,
        // so 0.5 left minus a 0.5 step waits one more tick.
        lateRewardIn_ -= realSeconds;
        if (lateRewardIn_ < 0.0f) {
            lateRewardIn_ = -1.0f;
            const std::string placement = latePlacement_;
            Post([this, placement] {
                if (handlers_.rewardedVideoRewarded) handlers_.rewardedVideoRewarded(placement);
            });
        }
    }
}

}  // namespace tw
