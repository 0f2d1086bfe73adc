#pragma once
// The settings row that turns the ghost of the best run on and off: its two looks follow the
// stored setting, and a press flips it.
#include "platform/scene/component.h"
#include "platform/scene/ref.h"

namespace tw {

class GhostSwitch : public Behaviour {
public:
    Ref<GameObject> on;
    Ref<GameObject> off;

    void Toggle();
    void OnEnable() override;
    void Fields(FieldVisitor& v) override;
    static void Methods(MethodTable& m);

private:
    void Refresh();
};

}  // namespace tw
