#pragma once
// The bar shown in the run scene before the first touch and after a round: the current
// character's name and level, the high score and the way home.
#include "platform/gui/text_label.h"
#include "platform/scene/component.h"

namespace tw {

class UINav : public Behaviour {
public:
    Ref<Text> characterName;
    Ref<Text> highScoreLabel;  // the stored high score, shown as it is

    void OnEnable() override;
    void Home();

    void Fields(FieldVisitor& v) override;
    static void Methods(MethodTable& m);
};

}  // namespace tw
