#pragma once
// A button that takes one press per timeBetweenPresses: a press makes it non-interactable until
// that much game time has passed.
#include "platform/gui/button.h"

namespace tw {

class UnspammableButton : public Behaviour {
public:
    float timeBetweenPresses = 0.5f;
    float timeSinceLastPress = 0.0f;

    void Press();
    void Awake() override;
    void Update() override;
    void Fields(FieldVisitor& v) override;
    static void Methods(MethodTable& m);

private:
    Ref<Button> button_;
};

}  // namespace tw
