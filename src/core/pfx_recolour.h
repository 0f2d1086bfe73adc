#pragma once
// Recolours a set of particle systems with colour ranges; the player body tints its death burst
// per character and per death zone with it.
#include <vector>

#include "platform/base/color.h"
#include "platform/scene/component.h"
#include "platform/scene/ref.h"

namespace tw {

class ParticleSystem;

struct PFXColourInfo {
    Ref<ParticleSystem> sys;
    Color minCol = Color::white();
    Color maxCol = Color::white();
    void Fields(FieldVisitor& v);
};

class PFXRecolour : public Behaviour {
public:
    std::vector<PFXColourInfo> colors;

    void Fields(FieldVisitor& v) override;
    // A fully transparent colour leaves that end of the range as it was.
    void SetColours(Color minCol, Color maxCol, int index);
    void Recolour();
};

}  // namespace tw
