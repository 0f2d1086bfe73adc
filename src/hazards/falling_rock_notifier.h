#pragma once
// The trigger area under a falling rock: a player body entering it drops the linked rock.
#include "platform/scene/component.h"

namespace tw {

class FallingRock;

class FallingRockNotifier : public Behaviour {
public:
    Ref<FallingRock> fallingRock;

    void Fields(FieldVisitor& v) override;
    void OnTriggerEnter2D(Collider2D& other) override;
    void SetFallingRock(FallingRock* _rock);
};

}  // namespace tw
