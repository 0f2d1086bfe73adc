/*
 * Registers the cross-promotion components under their names and adds a "crosspromo" section to
 * the harness state. The section is built anew on each call from the loader and popup instances,
 * so the provider can be registered before either exists. Without a loader the whole section is
 * null; without a popup only its own part is.
 */
#include "crosspromo/register_crosspromo.h"

#include "crosspromo/cross_promo_bundle_loader.h"
#include "crosspromo/cross_promo_panel_popup_on_startup.h"
#include "crosspromo/cross_promo_pop_up.h"
#include "platform/automation/harness.h"
#include "platform/scene/component_type.h"
#include "platform/services/bundle_archive.h"
#include "platform/services/bundle_request.h"
#include "platform/store/prefs.h"
#include "util/stored_keys.h"
#include "platform/store/settings_store.h"

namespace tw {

namespace {

// Used only for the report. The link's ad set names come from a separate function in the popup's
// source, so a new popup type needs a case in both.
const char* PopupName(CrossPromoPopUp::PopupTypes t) {
    switch (t) {
        case CrossPromoPopUp::PopupTypes::TripleWindow: return "TripleWindow";
        case CrossPromoPopUp::PopupTypes::PanelWindow: return "PanelWindow";
        case CrossPromoPopUp::PopupTypes::Icon: return "Icon";
        default: return "None";
    }
}

void CrossPromoState(nlohmann::ordered_json& state) {
    nlohmann::ordered_json out = nlohmann::ordered_json::object();
    const CrossPromoBundleLoader* loader = CrossPromoBundleLoader::inst;
    if (!loader) {
        state["crosspromo"] = nullptr;
        return;
    }
    if (loader->currentBundle) {
        out["bundle"] = {{"name", loader->currentBundle->name()},
                         {"version", loader->currentBundle->version()},
                         {"source", loader->currentSource()},
                         {"sha256", loader->currentBundle->hash()}};
    } else {
        out["bundle"] = nullptr;
    }
    out["busy"] = loader->isBusyUpdatingAssetBundle;
    out["enabled"] = loader->crossPromoEnabled;
    out["remoteVersion"] = loader->remoteVersion;
    // Read from storage, so it can differ from the loader's remoteVersion above.
    out["storedVersion"] = StoredKeys::ReadInt(StoredKeys::CrossPromoVersion);
    out["url"] = loader->FullURL();
    out["cached"] = BundleCache::Get().Versions(loader->bundleName);
    out["bundlesSet"] = loader->bundleSetCount();
    out["lastError"] = loader->lastError();
    out["events"] = loader->sentEvents();
    if (const CrossPromoPopUp* popup = CrossPromoPopUp::instance) {
        nlohmann::ordered_json apps = nlohmann::ordered_json::array();
        const auto& set = popup->gameDataObj.adInfo;
        // Bounded by both the count and the objects. The weight is read at the same index, which
        // relies on UpdateBundleInfo having cut both lists to one length.
        for (int i = 0; i < set.count && i < static_cast<int>(set.objects.size()); ++i)
            apps.push_back({{"appName", set.objects[static_cast<size_t>(i)].appName},
                            {"androidBundleID", set.objects[static_cast<size_t>(i)].androidBundleID},
                            {"weight", set.weightings[static_cast<size_t>(i)]}});
        // The shown app and the banners stay after ClosePopup, which does not clear them, while
        // the image count drops to 0; the type tells whether a popup is open now.
        out["popup"] = {{"type", PopupName(popup->currentPopupType)},
                        {"apps", apps},
                        {"shown", popup->shownApp()},
                        {"banners", popup->bannerApps()},
                        {"images", popup->loadedObjects.size()},
                        {"links", popup->openedLinks()}};
    } else {
        out["popup"] = nullptr;
    }
    state["crosspromo"] = std::move(out);
}

}  // namespace

void RegisterCrossPromoComponents() {
    auto& registry = ComponentRegistry::Get();
    registry.Register<CrossPromoBundleLoader>("CrossPromoBundleLoader");
    registry.Register<CrossPromoPopUp>("CrossPromoPopUp");
    registry.Register<CrossPromoPanelPopupOnStartup>("CrossPromoPanelPopupOnStartup");
    Harness::AddStateProvider("crosspromo", CrossPromoState);
}

}  // namespace tw
