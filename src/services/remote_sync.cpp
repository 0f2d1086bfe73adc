/*
 * Keeps the remotely tuned values in static fields and updates them from what the remote settings
 * service delivers. Two tables tie each key to its field, its fallback and, for integers, its
 * allowed range; resetting, applying and listing all walk these tables, so a setting added there
 * takes part in all three. Awake claims the single instance, resets the fields and subscribes,
 * after which each notification runs Apply. Because the fields are static, they outlive the
 * component.
 */
#include "services/remote_sync.h"

#include <limits>

#include "platform/base/log.h"
#include "platform/services/remote_settings_file.h"

namespace tw {

namespace {

// The value pointer leads to a static field of RemoteSync, so writing through it changes what the
// hook's getters return. Both min and max are inclusive.
struct IntSetting {
    const char* key;
    int32_t* value;
    int32_t fallback;
    int32_t min;
    int32_t max;
};

constexpr int32_t kMaxCoins = 1'000'000;
constexpr int32_t kMaxRounds = 1'000'000;
// Comes to 10080, so a duration of 10080 is accepted and 10081 refused.
constexpr int32_t kMaxMinutes = 7 * 24 * 60;  // a week

using Hook = RemoteSettingsHook;

// Each range here guards one key by itself. How the two free-coin bounds relate to each other is
// checked at the end of Apply, once both are known.
IntSetting kInts[] = {
    {"RewardedAdFreeCoinsMin", &RemoteSync::RewardedAdFreeCoinsMinValue, Hook::kRewardedAdFreeCoinsMin, 0, kMaxCoins},
    {"RewardedAdFreeCoinsMax", &RemoteSync::RewardedAdFreeCoinsMaxValue, Hook::kRewardedAdFreeCoinsMax, 1, kMaxCoins},
    {"RateRoundShown", &RemoteSync::RateRoundShownValue, Hook::kRateRoundShown, 0, kMaxRounds},
    {"RoundsTilRateResurface", &RemoteSync::RoundsTilRateResurfaceValue, Hook::kRoundsTilRateResurface, 1, kMaxRounds},
    {"DoubleClickerCoinsDurationMins", &RemoteSync::DoubleClickerCoinsDurationMinsValue,
     Hook::kDoubleClickerCoinsDurationMins, 0, kMaxMinutes},
    {"RareSightingDurationMins", &RemoteSync::RareSightingDurationMinsValue, Hook::kRareSightingDurationMins, 0,
     kMaxMinutes},
    {"CrossPromoBundleVersion", &RemoteSync::CrossPromoBundleVersionValue, Hook::kCrossPromoBundleVersion, 0,
     std::numeric_limits<int32_t>::max()},
};

struct BoolSetting {
    const char* key;
    bool* value;
    bool fallback;
};

BoolSetting kBools[] = {
    {"CrossPromoEnabled", &RemoteSync::CrossPromoEnabledValue, Hook::kCrossPromoEnabled},
    {"CrossPromoPanel", &RemoteSync::CrossPromoPanelValue, Hook::kCrossPromoPanel},
};

// The remote value when it is a whole number in [min, max]; nothing otherwise.
std::optional<int32_t> WholeNumber(const nlohmann::json& v, int32_t min, int32_t max) {
    // A number written as 5.0 is refused too, because the JSON library types it as floating point
    // whatever its value.
    if (!v.is_number_integer()) return std::nullopt;
    // The comparison happens in 64 bits before narrowing: 4294967301 cast straight to 32 bits
    // would turn into 5 and pass as valid. Casting max to unsigned relies on it not being
    // negative, which holds for the table entries and for the 0 to 1 call.
    if (v.is_number_unsigned()) {
        const uint64_t u = v.get<uint64_t>();
        if (u > static_cast<uint64_t>(max)) return std::nullopt;
        const auto i = static_cast<int32_t>(u);
        return i < min ? std::nullopt : std::optional<int32_t>(i);
    }
    const int64_t i = v.get<int64_t>();
    if (i < min || i > max) return std::nullopt;
    return static_cast<int32_t>(i);
}

}  // namespace

void RemoteSync::SetDefaults() {
    for (const IntSetting& s : kInts) *s.value = s.fallback;
    for (const BoolSetting& s : kBools) *s.value = s.fallback;
}

// Works key by key, so one refused value does not stop the others from being applied.
void RemoteSync::Apply(const nlohmann::json& remote) {
    if (!remote.is_object()) {
        Debug::LogWarning("Remote settings: the update is not a set of values; the settings in force are kept");
        return;
    }
    // Saved before the loop overwrites them, so that an unusable pair can be undone as a pair.
    const int32_t coinsMin = RewardedAdFreeCoinsMinValue, coinsMax = RewardedAdFreeCoinsMaxValue;
    for (const IntSetting& s : kInts) {
        auto it = remote.find(s.key);
        if (it == remote.end()) {
            *s.value = s.fallback;
            continue;
        }
        if (auto v = WholeNumber(*it, s.min, s.max)) {
            *s.value = *v;
        } else {
            // Nothing has been written for this key yet, so the value quoted in the message is the
            // one still in force.
            Debug::LogWarning(std::string("Remote settings: \"") + s.key + "\" is " + it->dump() +
                              ", not a whole number from " + std::to_string(s.min) + " to " + std::to_string(s.max) +
                              "; it stays " + std::to_string(*s.value));
        }
    }
    // A switch may arrive as true or false, or as the whole numbers 1 or 0. A 2 or the string
    // "true" is refused and the current value stays.
    for (const BoolSetting& s : kBools) {
        auto it = remote.find(s.key);
        if (it == remote.end()) {
            *s.value = s.fallback;
        } else if (it->is_boolean()) {
            *s.value = it->get<bool>();
        } else if (auto v = WholeNumber(*it, 0, 1)) {
            *s.value = *v != 0;
        } else {
            Debug::LogWarning(std::string("Remote settings: \"") + s.key + "\" is " + it->dump() +
                              ", not true or false; it stays " + (*s.value ? "true" : "false"));
        }
    }
    // The free coins are drawn from [min, max): an empty range keeps the one in force.
    if (RewardedAdFreeCoinsMinValue >= RewardedAdFreeCoinsMaxValue) {
        // Bounds of 300 and 200 each pass their own range check but leave nothing to draw from, as
        // do two equal bounds. Both go back to the values from before this update, since restoring
        // one alone could pair an old bound with a new one.
        Debug::LogWarning("Remote settings: free coins from " + std::to_string(RewardedAdFreeCoinsMinValue) +
                          " up to " + std::to_string(RewardedAdFreeCoinsMaxValue) +
                          " is an empty range; it stays from " + std::to_string(coinsMin) + " up to " +
                          std::to_string(coinsMax));
        RewardedAdFreeCoinsMinValue = coinsMin;
        RewardedAdFreeCoinsMaxValue = coinsMax;
    }
}

nlohmann::ordered_json RemoteSync::Values() {
    nlohmann::ordered_json out = nlohmann::ordered_json::object();
    for (const IntSetting& s : kInts) out[s.key] = *s.value;
    for (const BoolSetting& s : kBools) out[s.key] = *s.value;
    return out;
}

void RemoteSync::UpdateRemoteSettings() { Apply(RemoteSettingsFile::Get().values()); }

void RemoteSync::Awake() {
    // A second instance leaves before subscribing, and OnDestroy ignores it as well, so it cannot
    // disturb the first one's registration.
    if (Inst && Inst != this) {
        Debug::LogWarning("Singleton Instance trying to be set multiple times");
        return;
    }
    Inst = this;
    RemoteSettingsHook::instance = this;
    // The reset has to come before the catch-up call below, or it would wipe out settings already
    // delivered.
    SetDefaults();
    RemoteSettingsFile& service = RemoteSettingsFile::Get();
    // The callback captures this object, so the subscription must not outlive it; the stored id
    // lets OnDestroy end it.
    subscription_ = service.Subscribe([this] { UpdateRemoteSettings(); });
    // Settings delivered before this object woke are in force at once.
    if (service.deliveries() > 0) UpdateRemoteSettings();
}

void RemoteSync::OnDestroy() {
    if (Inst != this) return;
    RemoteSettingsFile::Get().Unsubscribe(subscription_);
    Inst = nullptr;
    // The hook pointer is cleared only while it still points here, so a different hook installed
    // since then stays in place.
    if (RemoteSettingsHook::instance == this) RemoteSettingsHook::instance = nullptr;
}

}  // namespace tw
