#pragma once
// A scene hook (button, animation event) that publishes yes or no to its switch key.
#include "ui/enable_switch.h"

namespace tw {

class EnableSwitchNotifier : public Behaviour {
public:
    EnableSwitchDataField type{};

    void Notify(bool enable) { EnableSwitch::UpdateUiElement(type, enable); }
    void Fields(FieldVisitor& v) override;
    static void Methods(MethodTable& m);
};

}  // namespace tw
