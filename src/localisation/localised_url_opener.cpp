/*
 * Reads the link for csvLineNo from LocManager into urlToOpen at Start, and OpenURL passes that
 * stored link to openHook, or logs it when no hook is set.
 */
#include "localisation/localised_url_opener.h"

#include "localisation/loc_manager.h"
#include "platform/base/log.h"

namespace tw {

std::function<void(const std::string&)> LocalisedURLOpener::openHook;

void LocalisedURLOpener::RefreshURL() {
    bool extra = false;
    std::optional<float> factor;
    bool found = LocManager::instance && LocManager::instance->Get(csvLineNo, urlToOpen, extra, factor);
    if (!LocManager::instance) urlToOpen.clear();
    // The default stands in only for a line that was found but is empty, not for a failed lookup.
    if (found && urlToOpen.empty()) urlToOpen = defaultUrlToOpen;
}

void LocalisedURLOpener::OpenURL() {
    if (openHook)
        openHook(urlToOpen);
    else
        Debug::Log("Open URL " + urlToOpen);
}

void LocalisedURLOpener::Fields(FieldVisitor& v) {
    Behaviour::Fields(v);
    v("csvLineNo", csvLineNo);
    v("defaultUrlToOpen", defaultUrlToOpen);
}

void LocalisedURLOpener::Methods(MethodTable& m) {
    m.Add("RefreshURL", &LocalisedURLOpener::RefreshURL);
    m.Add("OpenURL", &LocalisedURLOpener::OpenURL);
}

}  // namespace tw
