#pragma once
// A button that opens one address on iPhone and another everywhere else (here: the other).
#include <string>

#include "platform/scene/component.h"

namespace tw {

class OpenPlatformSpecificURL : public Behaviour {
public:
    std::string urlIOS;
    std::string urlAndroid;

    static inline bool runningOnIPhone = false;  // the platform's identity; never on the desktop

    void OpenURL();

    void Fields(FieldVisitor& v) override;
    static void Methods(MethodTable& m);
};

}  // namespace tw
