#pragma once
// One promoted app of ours, as the promotion bundle's "PromoData" asset lists it, and the
// weighted set the popups draw from.
#include <string>

#include <nlohmann/json.hpp>

#include "platform/scene/fields.h"
#include "util/probability_set.h"

namespace tw {

struct PromoData {
    std::string appName = "GAMENAME";
    std::string iOSBundleID = "dor.ezerezareradovidur.EZU";
    std::string appleID = "#############";
    std::string androidBundleID = "dor.ezerezareradovidur.EZU";
    std::string bannerSprite, promoPanelSprite, smallIconSprite;  // image assets in the bundle
    bool iOS = true;
    bool android = false;

    // This build runs as the Android app.
    const std::string& PlatformBundleID() const { return androidBundleID; }
    bool PlatformSupported() const { return android; }
    std::string PlatformStoreURL() const { return {}; }

    void Fields(FieldVisitor& v) {
        v("appName", appName);
        v("iOSBundleID", iOSBundleID);
        v("appleID", appleID);
        v("androidBundleID", androidBundleID);
        v("bannerSprite", bannerSprite);
        v("promoPanelSprite", promoPanelSprite);
        v("smallIconSprite", smallIconSprite);
        v("iOS", iOS);
        v("android", android);
    }
    bool operator==(const PromoData&) const = default;
};

class PromoDataProbabilitySet : public ProbabilitySet<PromoData> {
public:
    using ProbabilitySet<PromoData>::ProbabilitySet;
};

// The bundle's "PromoData" asset: the apps with their weights, and the popups' captions by
// language code ({"PlayNow": {"en": "Play now!", ...}, ...}), which travel with the art.
struct PromoDataObject {
    PromoDataProbabilitySet adInfo;
    nlohmann::json captions = nlohmann::json::object();

    // The caption `key` in `language` (then English, then the key itself).
    std::string Caption(const std::string& key, const std::string& language) const;

    void Fields(FieldVisitor& v) {
        v("adInfo", adInfo);
        v("captions", captions);
    }
};

}  // namespace tw
