#pragma once
// An animal that rushes at a player body coming within a circle around a point. The bot keeps
// out of that circle; the animals implement this so the round never names a hazard class.
#include "platform/base/vector.h"
#include "platform/scene/component.h"

namespace tw {

class AnimalReach : public Behaviour {
public:
    // Where the circle is centred, in world space, and how far it reaches.
    virtual Vector3 ReachCentre() const = 0;
    virtual float ReachRadius() const = 0;
};

}  // namespace tw
