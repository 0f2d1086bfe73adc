/*
 * Exposes a transition's chance, entry and exit pieces, kit templates and length by content name
 * to a field visitor.
 */
#include "world/transition_area.h"

#include "platform/scene/component.h"  // the reference field types

namespace tw {

void TransitionArea::Fields(FieldVisitor& v) {
    v("transitionChance", transitionChance);
    v("toTransitionArea", toTransitionArea);
    v("fromTransitionArea", fromTransitionArea);
    v("transitionPlatforms", transitionPlatforms);
    v("transitionDistance", transitionDistance);
}

}  // namespace tw
