#pragma once
// The bar shown in the run scene before the first touch and after a round: the current
// character's name, age and growth, the high score, and the way home.
#include "platform/gui/text_label.h"
#include "platform/scene/component.h"

namespace tw {

class UINav : public Behaviour {
public:
    Ref<Text> characterName;

    void OnEnable() override;
    void Home();

    void Fields(FieldVisitor& v) override;
    static void Methods(MethodTable& m);
};

}  // namespace tw
