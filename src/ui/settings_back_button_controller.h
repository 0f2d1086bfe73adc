#pragma once
// The settings screen's back key: closes the credits or language page first, then the screen.
#include "platform/scene/component.h"

namespace tw {

class SettingsBackButtonController : public Behaviour {
public:
    Ref<GameObject> credits;
    Ref<GameObject> language;

    void Update() override;
    void Fields(FieldVisitor& v) override;
};

}  // namespace tw
