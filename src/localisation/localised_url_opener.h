#pragma once
// A button's link chosen per language from the interface table.
#include <functional>
#include <string>

#include "platform/scene/component.h"

namespace tw {

class LocalisedURLOpener : public Behaviour {
public:
    int csvLineNo = 1;
    std::string defaultUrlToOpen;
    std::string urlToOpen;

    // Opens a link. The app installs the platform's browser launch; without it the link is
    // only logged (headless runs, tests).
    static std::function<void(const std::string&)> openHook;

    void RefreshURL();
    void OpenURL();

    void Start() override { RefreshURL(); }
    void Fields(FieldVisitor& v) override;
    static void Methods(MethodTable& m);
};

}  // namespace tw
