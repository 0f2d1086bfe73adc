/*
 * Opens the store page or the website from a button, both through LinkOpener.
 */
#include "services/open_appstore_url.h"

#include "platform/services/link_opener.h"
#include "services/analytics_manager.h"

namespace tw {

void OpenAppstoreURL::Fields(FieldVisitor& v) {
    Behaviour::Fields(v);
    v("AppStoreID", AppStoreID);
    v("AndroidBundleID", AndroidBundleID);
    v("WebsiteUrl", WebsiteUrl);
}

void OpenAppstoreURL::Methods(MethodTable& m) {
    m.Add("Open", &OpenAppstoreURL::Open);
    m.Add("OpenWebsite", &OpenAppstoreURL::OpenWebsite);
}

std::string OpenAppstoreURL::StoreLink(const std::string& bundleId) { return "market://details?id=" + bundleId; }

void OpenAppstoreURL::Open() {
    // Sent directly as an engine event, so the colon in the name doesn't go through the category
    // check in AnalyticsManager::Event. It is recorded before the link opens.
    AnalyticsManager::SendEngineEvent("Going to App Store: " + AndroidBundleID);
    LinkOpener::Open(StoreLink(AndroidBundleID));
}

void OpenAppstoreURL::OpenWebsite() { LinkOpener::Open(WebsiteUrl); }

}  // namespace tw
