#pragma once
// Presses its button when the back key goes down, unless another handler took the key first.
#include "platform/gui/button.h"
#include "platform/scene/component.h"

namespace tw {

class AndroidBack : public Behaviour {
public:
    Ref<Button> myButton;
    bool bypassPopup = false;

    void Start() override;
    void Update() override;
    void Fields(FieldVisitor& v) override;
};

}  // namespace tw
