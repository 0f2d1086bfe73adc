#pragma once
// Shows the stored best and last distance.
#include "platform/gui/text_label.h"
#include "platform/scene/component.h"
#include "platform/scene/ref.h"

namespace tw {

class BaseCamp : public Behaviour {
public:
    Ref<Text> scoreTextObject, distanceTextObject;
    void Fields(FieldVisitor& v) override;
    void Start() override;
};

}  // namespace tw
