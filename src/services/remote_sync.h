#pragma once
// The remotely tuned values with their built-in defaults. Each update of the remote settings
// sets every value: a key the update carries takes the remote value, a key it omits goes back to
// its built-in default (an update never zeroes what it does not name), and a value that is not
// a whole number in its range is refused with a warning, keeping the one in force.
#include <cstdint>
#include <string>

#include <nlohmann/json.hpp>

#include "core/round_hooks.h"
#include "platform/scene/component.h"

namespace tw {

class RemoteSync : public Behaviour, public RemoteSettingsHook {
public:
    static inline RemoteSync* Inst = nullptr;

    static inline int32_t RewardedAdFreeCoinsMinValue = kRewardedAdFreeCoinsMin;
    static inline int32_t RewardedAdFreeCoinsMaxValue = kRewardedAdFreeCoinsMax;
    static inline int32_t RateRoundShownValue = kRateRoundShown;
    static inline int32_t RoundsTilRateResurfaceValue = kRoundsTilRateResurface;
    static inline int32_t DoubleClickerCoinsDurationMinsValue = kDoubleClickerCoinsDurationMins;
    static inline int32_t RareSightingDurationMinsValue = kRareSightingDurationMins;
    static inline int32_t CrossPromoBundleVersionValue = kCrossPromoBundleVersion;
    static inline bool CrossPromoEnabledValue = kCrossPromoEnabled;
    static inline bool CrossPromoPanelValue = kCrossPromoPanel;

    // Every value back to its built-in default.
    static void SetDefaults();
    // Reads every key from the remote-settings service (the handler of its update notification).
    void UpdateRemoteSettings();
    // The same from a set of values (what the service delivered), for any caller.
    static void Apply(const nlohmann::json& remote);
    // The values in force, by their remote keys.
    static nlohmann::ordered_json Values();

    // RemoteSettingsHook
    int RewardedAdFreeCoinsMin() const override { return RewardedAdFreeCoinsMinValue; }
    int RewardedAdFreeCoinsMax() const override { return RewardedAdFreeCoinsMaxValue; }
    int RateRoundShown() const override { return RateRoundShownValue; }
    int RoundsTilRateResurface() const override { return RoundsTilRateResurfaceValue; }
    int DoubleClickerCoinsDurationMins() const override { return DoubleClickerCoinsDurationMinsValue; }
    int RareSightingDurationMins() const override { return RareSightingDurationMinsValue; }
    int CrossPromoBundleVersion() const override { return CrossPromoBundleVersionValue; }
    bool CrossPromoEnabled() const override { return CrossPromoEnabledValue; }
    bool CrossPromoPanel() const override { return CrossPromoPanelValue; }

    void Awake() override;
    void OnDestroy() override;

private:
    int subscription_ = 0;
};

}  // namespace tw
