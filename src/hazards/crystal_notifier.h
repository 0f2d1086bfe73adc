#pragma once
// The trigger area under a falling crystal: the first collider to enter it, while the crystal's
// object is active, sets the crystal falling; the notifier then switches itself off.
#include "platform/scene/component.h"

namespace tw {

class FallingCrystal;

class CrystalNotifier : public Behaviour {
public:
    Ref<FallingCrystal> fallingCrystal;

    void Fields(FieldVisitor& v) override;
    void OnTriggerEnter2D(Collider2D& other) override;
};

}  // namespace tw
