#pragma once
// The settings' accessibility page: a switch per option. Its buttons call Toggle with the
// option's index; the switches show the stored values whenever the page opens.
#include <vector>

#include "platform/scene/component.h"
#include "platform/scene/ref.h"

namespace tw {

class GameObject;

class AccessibilityPage : public Behaviour {
public:
    // Per option, in Accessibility::kOptions order: the switch's on and off looks.
    std::vector<Ref<GameObject>> onLooks;
    std::vector<Ref<GameObject>> offLooks;

    void Toggle(int option);
    void Refresh();
    void OnEnable() override { Refresh(); }
    void Fields(FieldVisitor& v) override;
    static void Methods(MethodTable& m);
};

// Registers AccessibilityPage and the harness "state" part "access". Safe to call again.
void RegisterAccessComponents();

}  // namespace tw
