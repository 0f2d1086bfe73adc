#pragma once
// A zone that recolours the death burst of a body entering it, so deaths there burst in the
// zone's colours (the round reset restores the character's own).
#include "platform/base/color.h"
#include "platform/scene/component.h"

namespace tw {

class ChangeDeathPFXOnCollision : public Behaviour {
public:
    // Editor data.
    Color minColor = Color::white();
    Color maxColor = Color::white();

    void Fields(FieldVisitor& v) override;
    void OnTriggerEnter2D(Collider2D& other) override;
};

}  // namespace tw
