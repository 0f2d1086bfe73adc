#pragma once
// The desktop stand-in for an advertising network: rewarded videos shown as a full-screen
// overlay, an interstitial that is only ever loaded, and an offerwall that grants nothing. Fill
// and event order come from the mode (--ads): `always` fills and reports the reward before the
// close, `never` has no fill, `late-reward` closes first and reports the reward a moment later
// (as some real networks do), `flaky` draws one of those three for every advert it loads, from
// its own stream seeded by --seed (so adverts never change the game's own draws).
//
// Like a real network it answers through events, and delivers them on the main thread at the
// start of the next frame (never inside the call that caused them).
#include <cstdint>
#include <deque>
#include <functional>
#include <map>
#include <string>
#include <string_view>

namespace tw {

enum class AdvertMode { Always, Never, Flaky, LateReward };

// What draws a video on screen (the overlay component). The network keeps the clock.
class AdvertView {
public:
    virtual ~AdvertView() = default;
    virtual void Present(const std::string& placement) = 0;
    virtual void Dismiss() = 0;
};

class AdvertNetwork {
public:
    static constexpr float kVideoSeconds = 5.0f;
    static constexpr float kLateRewardDelay = 0.6f;  // close to reward, in late-reward order
    static constexpr float kRefillSeconds = 2.0f;    // flaky: how soon an empty slot tries again

    struct Handlers {
        std::function<void()> rewardedVideoClosed;
        std::function<void(const std::string& placement)> rewardedVideoRewarded;
        std::function<void(const std::string& reason)> rewardedVideoShowFailed;
        std::function<void(const std::map<std::string, std::string>& credits)> offerwallCredited;
        std::function<void(int code, const std::string& description)> offerwallCreditsFailed;
        std::function<void()> offerwallClosed;
        std::function<void(const std::string& reason)> offerwallShowFailed;
    };

    // The one network of the process.
    static AdvertNetwork& Get();
    static bool ParseMode(std::string_view text, AdvertMode& mode);
    static std::string_view ModeName(AdvertMode mode);

    // Sets the mode and the flaky stream's seed, and forgets everything else, the view too (the
    // app configures it before the scene loads; tests start here).
    void Configure(AdvertMode mode, uint64_t seed);
    AdvertMode mode() const { return mode_; }

    // ---- the network's own calls ----
    void SetHandlers(Handlers handlers) { handlers_ = std::move(handlers); }
    void SetClientSideCallbacks(bool on) { clientSideCallbacks_ = on; }
    void Init(const std::string& appKey);
    bool initialized() const { return initialized_; }
    const std::string& appKey() const { return appKey_; }
    void ValidateIntegration() const;  // a log line
    void SetAdaptersDebug(bool on) { adaptersDebug_ = on; }
    bool IsRewardedVideoAvailable() const;
    void ShowRewardedVideo(const std::string& placement);
    void LoadInterstitial();
    bool IsInterstitialReady() const;
    bool IsOfferwallAvailable() const;
    void ShowOfferwall();
    void GetOfferwallCredits();

    // ---- the overlay ----
    void SetView(AdvertView* view);  // null: the view went (a video on screen ends, unwatched)
    AdvertView* view() const { return view_; }
    // The player closes the video (the overlay's close button): watched to its end or not.
    void CloseByPlayer();

    // Advances the network's clock by real seconds: first the events waiting from before, then
    // the video on screen and the reward reports still to come.
    void Tick(float realSeconds);

    // ---- what is on screen ----
    bool showing() const { return showing_; }
    const std::string& placement() const { return placement_; }
    float secondsLeft() const { return showing_ ? secondsLeft_ : 0.0f; }
    float progress() const { return showing_ ? 1.0f - secondsLeft_ / kVideoSeconds : 0.0f; }
    // Events waiting for the next tick, and late rewards still to come.
    bool busy() const { return !events_.empty() || lateRewardIn_ >= 0.0f; }

private:
    enum class Fill { None, RewardThenClose, CloseThenReward };
    void Load();  // the next advert: its fill and its order
    void Post(std::function<void()> event) { events_.push_back(std::move(event)); }
    void EndVideo(bool watched);
    uint64_t NextRandom();

    AdvertMode mode_ = AdvertMode::Always;
    uint64_t stream_ = 0;
    Handlers handlers_;
    bool clientSideCallbacks_ = false;
    bool initialized_ = false;
    bool adaptersDebug_ = false;
    std::string appKey_;
    Fill fill_ = Fill::RewardThenClose;
    bool interstitialLoaded_ = false;
    AdvertView* view_ = nullptr;
    bool showing_ = false;
    Fill showingFill_ = Fill::None;
    std::string placement_;
    float secondsLeft_ = 0.0f;
    float lateRewardIn_ = -1.0f;  // below 0: none to come
    float refillIn_ = kRefillSeconds;
    std::string latePlacement_;
    std::deque<std::function<void()>> events_;
};

}  // namespace tw
