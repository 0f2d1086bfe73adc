#pragma once
// A button to the game's store page (through the store's own "market" link) or its website.
#include <string>

#include "platform/scene/component.h"

namespace tw {

class OpenAppstoreURL : public Behaviour {
public:
    std::string AppStoreID = "6471234567";
    std::string AndroidBundleID = "com.tumblewick.game";
    std::string WebsiteUrl = "https://tumblewick.example/";

    // "market://details?id=" + the bundle id.
    static std::string StoreLink(const std::string& bundleId);
    void Open();
    void OpenWebsite();

    void Fields(FieldVisitor& v) override;
    static void Methods(MethodTable& m);
};

}  // namespace tw
