// Remote settings into RemoteSync: a key the update carries takes the remote value, a key it
// omits keeps its built-in default (never 0), a bad value keeps the one in force with a warning.
#include <gtest/gtest.h>

#include <string>

#include "platform/base/log.h"
#include "platform/scene/scene.h"
#include "platform/services/remote_settings_file.h"
#include "services/remote_sync.h"
#include "support/temp_dir.h"

namespace tw {
namespace {

using json = nlohmann::json;

// Test cases compare the whole object from Values() with this one, so a default changed in
// RemoteSync, or a key added to Values(), has to be entered here as well.
const json kDefaults = {{"RewardedAdFreeCoinsMin", 50},    {"RewardedAdFreeCoinsMax", 100},
                        {"RateRoundShown", 15},            {"RoundsTilRateResurface", 30},
                        {"DoubleClickerCoinsDurationMins", 5}, {"RareSightingDurationMins", 10},
                        {"CrossPromoBundleVersion", 0},    {"CrossPromoEnabled", true},
                        {"CrossPromoPanel", false}};

// Changes a copy, so the cases stay independent. Assigning through v[k] adds a key that kDefaults
// lacks, so a misspelt key ends up as an extra entry in the expected object and the comparison
// fails.
json With(json changes) {
    json v = kDefaults;
    for (auto& [k, val] : changes.items()) v[k] = val;
    return v;
}

size_t WarningsSince(uint64_t seq) { return LogSystem::Since(seq, LogLevel::Warning).size(); }

// Only `expected` and the warnings of `update` are checked; `before` just sets the values in
// force. A null `before` skips that step, which differs from an empty object, since that would be
// applied as an update.
struct UpdateCase {
    const char* name;
    json before;  // an update applied first (null: none)
    json update;
    json expected;
    size_t warnings;
};

TEST(RemoteSyncTest, EachUpdateTakesWhatItCarriesAndDefaultsWhatItOmits) {
    // Several rows depend on the difference between omitted and refused. RateRoundShown "9" is
    // refused, so the earlier 7 stays, where leaving the key out would give 15. The range 100 to
    // 100 is refused as a pair with one warning, so the minimum stays 20. 4294967296 is 2 to the
    // power 32, which cut to 32 bits would be 0, the same as the default, so only the warning
    // count tells a refusal from a wrapped value.
    const std::vector<UpdateCase> cases = {
        {"no update yet: the defaults", nullptr, json::object(), kDefaults, 0},
        {"only the rate round: every other value keeps its default", nullptr, {{"RateRoundShown", 3}},
         With({{"RateRoundShown", 3}}), 0},
        {"every key", nullptr,
         {{"RewardedAdFreeCoinsMin", 5}, {"RewardedAdFreeCoinsMax", 9}, {"RateRoundShown", 1},
          {"RoundsTilRateResurface", 2}, {"DoubleClickerCoinsDurationMins", 0}, {"RareSightingDurationMins", 60},
          {"CrossPromoBundleVersion", 4}, {"CrossPromoEnabled", false}, {"CrossPromoPanel", true}},
         {{"RewardedAdFreeCoinsMin", 5}, {"RewardedAdFreeCoinsMax", 9}, {"RateRoundShown", 1},
          {"RoundsTilRateResurface", 2}, {"DoubleClickerCoinsDurationMins", 0}, {"RareSightingDurationMins", 60},
          {"CrossPromoBundleVersion", 4}, {"CrossPromoEnabled", false}, {"CrossPromoPanel", true}},
         0},
        {"a later update without a key puts that key back to its default", {{"RareSightingDurationMins", 60}},
         {{"RateRoundShown", 7}}, With({{"RateRoundShown", 7}}), 0},
        {"an empty update after one: all defaults", {{"RateRoundShown", 7}, {"CrossPromoPanel", true}},
         json::object(), kDefaults, 0},
        {"unknown keys are ignored", nullptr, {{"SomethingElse", 3}, {"RateRoundShown", 4}},
         With({{"RateRoundShown", 4}}), 0},
        {"a text, a fraction, a negative: refused, the value in force stays", {{"RateRoundShown", 7}},
         {{"RateRoundShown", "9"}, {"RoundsTilRateResurface", 2.5}, {"DoubleClickerCoinsDurationMins", -1}},
         With({{"RateRoundShown", 7}}), 3},
        {"past 32 bits: refused", nullptr, {{"CrossPromoBundleVersion", 4294967296LL}}, kDefaults, 1},
        {"booleans as true/false or 0/1; other values refused", nullptr,
         {{"CrossPromoEnabled", 0}, {"CrossPromoPanel", "yes"}}, With({{"CrossPromoEnabled", false}}), 1},
        {"an empty free-coin range keeps the range in force", {{"RewardedAdFreeCoinsMin", 20}},
         {{"RewardedAdFreeCoinsMin", 100}, {"RewardedAdFreeCoinsMax", 100}}, With({{"RewardedAdFreeCoinsMin", 20}}), 1},
        {"null is not a number", nullptr, {{"RewardedAdFreeCoinsMax", nullptr}}, kDefaults, 1},
    };
    for (const UpdateCase& c : cases) {
        SCOPED_TRACE(c.name);
        // The values are static and outlive a case, so without this the previous row's update
        // would still be in force.
        RemoteSync::SetDefaults();
        if (!c.before.is_null()) RemoteSync::Apply(c.before);
        // Taken after `before` and ahead of `update`, so warnings from the preparation are not
        // counted.
        const uint64_t seq = LogSystem::LastSeq();
        RemoteSync::Apply(c.update);
        EXPECT_EQ(json(RemoteSync::Values()), c.expected);
        EXPECT_EQ(WarningsSince(seq), c.warnings);
    }
    // The values belong to the process, so later tests get the defaults back.
    RemoteSync::SetDefaults();
}

// Follows a value from the file through the service's Tick() into the RemoteSync object, and from
// there to the static RemoteSettingsHook calls that the round uses.
TEST(RemoteSyncTest, TheSceneObjectTakesTheFilesDeliveriesAndServesTheRound) {
    test::TempDir dir;
    const auto file = dir.Write("remote.json", R"({"RateRoundShown": 4, "RewardedAdFreeCoinsMax": 80})");
    RemoteSettingsFile& service = RemoteSettingsFile::Get();
    service.Configure(file);
    // Makes sure that the 15 read before the first delivery is the built-in default and not a
    // leftover.
    RemoteSync::SetDefaults();
    {
        Scene scene("remote");
        auto* sync = scene.CreateGameObject("RemoteSync")->AddComponent<RemoteSync>();
        EXPECT_EQ(RemoteSync::Inst, sync);
        EXPECT_EQ(RemoteSettingsHook::instance, sync);
        EXPECT_EQ(RemoteSettingsHook::RateRound(), 15);  // before the first delivery
        // The test passes the service its own interval as elapsed time, so a delivery falls due
        // without any real waiting.
        service.Tick(RemoteSettingsFile::kFirstDeliverySeconds);
        EXPECT_EQ(RemoteSettingsHook::RateRound(), 4);
        EXPECT_EQ(sync->RewardedAdFreeCoinsMax(), 80);
        // The file names only the maximum, so the minimum is the default. The resulting range, 50
        // to 80, is not empty and is therefore accepted.
        EXPECT_EQ(sync->RewardedAdFreeCoinsMin(), 50);
        // The new text replaces the whole file. RateRoundShown is now omitted and goes from 4 back
        // to 15, while RoundsTilRateResurface goes from 30 to 12.
        dir.Write("remote.json", R"({"RoundsTilRateResurface": 12})");
        service.Tick(RemoteSettingsFile::kPollSeconds);
        EXPECT_EQ(RemoteSettingsHook::RateRound(), 15);
        EXPECT_EQ(RemoteSettingsHook::RateResurface(), 12);
        // A second object leaves the first in place.
        scene.CreateGameObject("Another")->AddComponent<RemoteSync>();
        EXPECT_EQ(RemoteSync::Inst, sync);
        // Both static pointers must be cleared with the object they point to. The second
        // RemoteSync is still in the scene at this point but does not take over.
        scene.DestroyImmediate(sync->gameObject());
        EXPECT_EQ(RemoteSync::Inst, nullptr);
        EXPECT_EQ(RemoteSettingsHook::instance, nullptr);
    }
    // The service is shared by the whole process, so this test's file path is taken out of it
    // again.
    service.Configure({});
    RemoteSync::SetDefaults();
}

}  // namespace
}  // namespace tw
