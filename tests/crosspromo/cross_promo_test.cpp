// The loader's addresses for each load type and bucket (escaped parts, the stored storage
// address replacing the built-in placeholder), and the promoted-app list: never this app,
// never an app not marked for this platform, the weights spread again to 100.
#include <gtest/gtest.h>

#include <numeric>
#include <string>
#include <vector>

#include "crosspromo/cross_promo_bundle_loader.h"
#include "crosspromo/cross_promo_pop_up.h"
#include "platform/scene/game_object.h"
#include "platform/scene/scene.h"
#include "util/stored_keys.h"

namespace tw {
namespace {

using LoadType = CrossPromoBundleLoader::LoadType;
using Buckets = CrossPromoBundleLoader::Buckets;

TEST(CrossPromoBundleLoaderTest, AddressesFollowTheStoreLayout) {
    Scene scene("promo");
    // One loader serves all cases, so the addresses must be worked out from the fields and the
    // stored key at each call, not kept from an earlier one.
    auto* loader = scene.CreateGameObject("CrossPromo")->AddComponent<CrossPromoBundleLoader>();
    loader->localNetworkURL = "http://10.0.0.7:8000/bundles";
    struct Case {
        const char* what;
        LoadType type;
        Buckets bucket;
        std::string platform, stored;
        const char* full;
        const char* manifest;
    };
    // Cloud addresses run base, bucket, version folder, platform, file; the local network leaves
    // the bucket out. The manifest file is named after the platform folder. An empty stored
    // address selects the placeholder, which is passed on unescaped, while in a platform name the
    // space becomes %20 and the slash %2F, so that the name stays one path segment.
    const std::vector<Case> cases = {
        {"cloud, prod, the built-in placeholder", LoadType::cloudStorage, Buckets::prod, "Android", "",
         "{FERNWHISTLE WEBSITE}/prod/2017.3/Android/crosspromo", "{FERNWHISTLE WEBSITE}/prod/2017.3/Android/Android"},
        {"cloud, dev, a stored address", LoadType::cloudStorage, Buckets::dev, "Android", "https://cdn.example/promo",
         "https://cdn.example/promo/dev/2017.3/Android/crosspromo", "https://cdn.example/promo/dev/2017.3/Android/Android"},
        {"a platform name that needs escaping", LoadType::cloudStorage, Buckets::prod, "Android TV/Box",
         "http://h", "http://h/prod/2017.3/Android%20TV%2FBox/crosspromo",
         "http://h/prod/2017.3/Android%20TV%2FBox/Android%20TV%2FBox"},
        {"the local network ignores the bucket and the stored address", LoadType::localNetwork, Buckets::dev, "Android",
         "http://ignored", "http://10.0.0.7:8000/bundles/2017.3/Android/crosspromo",
         "http://10.0.0.7:8000/bundles/2017.3/Android/Android"},
    };
    for (const Case& c : cases) {
        loader->loadType = c.type;
        loader->cloudBucket = c.bucket;
        loader->platformName = c.platform;
        // Written for every case, even when empty, so an address from the case before cannot carry
        // over.
        StoredKeys::WriteString(StoredKeys::CrossPromoStorageURL, c.stored);
        EXPECT_EQ(loader->FullURL(), c.full) << c.what;
        EXPECT_EQ(loader->ManifestURL(), c.manifest) << c.what;
    }
    // The stored key outlives this test, so it is emptied again.
    StoredKeys::WriteString(StoredKeys::CrossPromoStorageURL, "");
    loader->platformName = "Android";
    // Only the last two parts of the path are compared, as the folder above them is not what this
    // test fixes.
    EXPECT_EQ(std::filesystem::path(loader->DefaultBundlePath()).filename(), "crosspromo");
    EXPECT_EQ(std::filesystem::path(loader->DefaultBundlePath()).parent_path().filename(), "Android");
}

// Sets just the name and the fields that decide whether an app may be promoted; the rest keep
// their defaults.
PromoData App(std::string name, std::string id, bool android) {
    PromoData p;
    p.appName = std::move(name);
    p.androidBundleID = std::move(id);
    p.android = android;
    return p;
}

TEST(CrossPromoPopUpTest, ThePromotedListNeverHoldsThisAppNorAppsOfOtherPlatforms) {
    Scene scene("promo");
    auto* popup = scene.CreateGameObject("Popup")->AddComponent<CrossPromoPopUp>();
    const std::string self = CrossPromoPopUp::kAppIdentifier;
    struct Case {
        const char* what;
        std::vector<PromoData> apps;
        std::vector<float> weights;
        // An index into apps, with -1 for no forced app.
        int forced;
        std::vector<std::string> kept;
        int keptForced;
    };
    // Neighbouring removals matter because deleting an entry moves the next one into its place,
    // where a loop that steps on regardless would miss it. A forced index counts from the start of
    // the list: with 2 forced and entry 0 removed, the same app is now at 1. If the forced app
    // itself goes, the index becomes -1.
    const std::vector<Case> cases = {
        {"all promotable", {App("A", "a", true), App("B", "b", true)}, {60, 40}, -1, {"A", "B"}, -1},
        {"this app first, then two in a row for the other platform",
         {App("Self", self, true), App("IOS1", "i1", false), App("IOS2", "i2", false), App("A", "a", true),
          App("B", "b", true)},
         {20, 10, 10, 30, 30}, -1, {"A", "B"}, -1},
        {"this app last", {App("A", "a", true), App("Self", self, true)}, {50, 50}, -1, {"A"}, -1},
        {"nothing left", {App("Self", self, true), App("IOS", "i", false)}, {50, 50}, -1, {}, -1},
        {"a forced app moves with the removals", {App("IOS", "i", false), App("A", "a", true), App("B", "b", true)},
         {20, 40, 40}, 2, {"A", "B"}, 1},
        {"a forced app that is removed is forced no more", {App("A", "a", true), App("Self", self, true)}, {50, 50}, 1,
         {"A"}, -1},
    };
    for (const Case& c : cases) {
        PromoDataObject data;
        data.adInfo.objects = c.apps;
        data.adInfo.weightings = c.weights;
        data.adInfo.count = static_cast<int>(c.apps.size());
        data.adInfo.forcedOption = c.forced;
        // The same popup takes each list in turn, so an update must replace the previous list and
        // its forced option entirely.
        popup->UpdateBundleInfo(data);
        const auto& set = popup->gameDataObj.adInfo;
        std::vector<std::string> kept;
        // Goes by count and not by the vector's size, so count has to be lowered along with the
        // removals.
        for (int i = 0; i < set.count; ++i) kept.push_back(set.objects[static_cast<size_t>(i)].appName);
        EXPECT_EQ(kept, c.kept) << c.what;
        EXPECT_EQ(set.forcedOption, c.keptForced) << c.what;
        // With no app left there is no weight to spread, so the sum is not checked.
        if (!kept.empty()) {
            // Adds up the whole weight list. In the second case 30 and 30 survive out of 100, so
            // their 60 has to be scaled up again; the single shares are not checked, only the
            // total.
            const float sum = std::accumulate(set.weightings.begin(), set.weightings.end(), 0.0f);
            EXPECT_NEAR(sum, 100.0f, 0.01f) << c.what;
        }
    }
}

TEST(CrossPromoPopUpTest, TheAttributionLinkCarriesTheAppTheCampaignAndTheAdSet) {
    Scene scene("promo");
    auto* popup = scene.CreateGameObject("Popup")->AddComponent<CrossPromoPopUp>();
    popup->attributionLinkTemplate = "https://go.example/{APPID}?pid=CrossPromo&c={CAMPAIGN}&af_adset={ADSET}";
    using T = CrossPromoPopUp::PopupTypes;
    // The campaign is not an argument, so the popup supplies it itself, and the ad set is the name
    // of the popup type.
    EXPECT_EQ(popup->AttributionLink("com.fernwhistle.pebbledrift", T::Icon),
              "https://go.example/com.fernwhistle.pebbledrift?pid=CrossPromo&c=Tumblewick&af_adset=Icon");
    // The app id is escaped before it goes into the path, so its space becomes %20.
    EXPECT_EQ(popup->AttributionLink("a b", T::TripleWindow),
              "https://go.example/a%20b?pid=CrossPromo&c=Tumblewick&af_adset=TripleWindow");
    // Compares the last 11 characters, the length of "PanelWindow", since the rest of the link is
    // covered above.
    EXPECT_EQ(popup->AttributionLink("x", T::PanelWindow).substr(popup->AttributionLink("x", T::PanelWindow).size() - 11),
              "PanelWindow");
}

}  // namespace
}  // namespace tw
