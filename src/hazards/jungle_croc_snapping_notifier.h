#pragma once
// The trigger in front of a snapping crocodile: whatever enters makes an open crocodile bite
// and a closed one answer with its "Close" trigger.
#include <string>

#include "platform/scene/component.h"

namespace tw {

class JungleCrocSnapping;

class JungleCrocSnappingNotifier : public Behaviour {
public:
    static constexpr const char* CloseTrigger = "Close";

    Ref<JungleCrocSnapping> jungleCrocSnapping;  // the crocodile in its parents unless set
    std::string animToPlay = "Attack";

    void Fields(FieldVisitor& v) override;
    void Awake() override;
    void OnTriggerEnter2D(Collider2D& other) override;
};

}  // namespace tw
