#pragma once
// The finish of a challenge level: the level is won once both animals have touched it from
// above or below (side touches do not count); when the rescue body is out of play, the runner's
// touch is enough.
#include "platform/scene/component.h"

namespace tw {

class FinishLine : public Behaviour {
public:
    bool hasCollidedWithPlayer1 = false;  // the main runner
    bool hasCollidedWithPlayer2 = false;  // the rescue body

    void Fields(FieldVisitor& v) override;
    void OnEnable() override;
    void OnCollisionEnter2D(Collision2D& collision) override;
};

}  // namespace tw
