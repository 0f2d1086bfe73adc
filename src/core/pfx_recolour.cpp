/*
 * Keeps a colour range per particle system and writes it out in two steps: SetColours only stores
 * the range, and Recolour hands the stored ranges to the systems.
 */
#include "core/pfx_recolour.h"

#include "platform/render/particle_system.h"

namespace tw {

void PFXColourInfo::Fields(FieldVisitor& v) {
    v("sys", sys);
    v("minCol", minCol);
    v("maxCol", maxCol);
}

void PFXRecolour::Fields(FieldVisitor& v) {
    Behaviour::Fields(v);
    v("colors", colors);
}

void PFXRecolour::SetColours(Color minCol, Color maxCol, int index) {
    if (index < 0 || index >= static_cast<int>(colors.size())) return;
    // With a transparent minCol and an opaque maxCol, only the upper end changes.
    PFXColourInfo& info = colors[static_cast<size_t>(index)];
    if (minCol.a != 0.0f) info.minCol = minCol;
    if (maxCol.a != 0.0f) info.maxCol = maxCol;
}

void PFXRecolour::Recolour() {
    for (PFXColourInfo& info : colors)
        if (ParticleSystem* ps = info.sys.get()) ps->startColor = MinMaxGradient(info.minCol, info.maxCol);
}

}  // namespace tw
