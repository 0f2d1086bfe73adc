#pragma once
// The settings row that turns the ghost of the best run on and off: its two looks follow the
// stored setting, and a press flips it.
#include "platform/gui/text_label.h"
#include "platform/scene/component.h"
#include "platform/scene/ref.h"

namespace tw {

class GhostSwitch : public Behaviour {
public:
    Ref<GameObject> on;
    Ref<GameObject> off;
    // The row's caption and switch trade ends in a right-to-left language, as the sound rows' do.
    Ref<Text> label;
    Ref<GameObject> knobSwitch;

    void Toggle();
    void OnEnable() override;
    void Fields(FieldVisitor& v) override;
    static void Methods(MethodTable& m);

private:
    void Refresh();
    void FollowReadingDirection();
    bool mirrored_ = false;
};

}  // namespace tw
