#pragma once
// Base of labels that drive the Text label on their own object.
#include "platform/gui/text_label.h"
#include "platform/scene/component.h"

namespace tw {

class UILabelBase : public Behaviour {
public:
    Ref<Text> textLabel;  // the Text on the same object, looked up when created

    void Awake() override;
};

}  // namespace tw
