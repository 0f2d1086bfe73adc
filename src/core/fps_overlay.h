#pragma once
// The diagnostic frame-rate label: shown while three or more fingers touch the screen, and while
// the developer overlay is open.
#include "platform/scene/component.h"
#include "platform/scene/ref.h"

namespace tw {

class Text;

class FpsOverlay : public Behaviour {
public:
    Ref<Text> label;  // on a child object that is shown only while it is in use
    static inline bool shownByKey = false;  // the developer overlay is open

    void Fields(FieldVisitor& v) override;
    void Update() override;
};

}  // namespace tw
