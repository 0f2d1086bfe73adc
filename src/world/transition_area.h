#pragma once
// One environment transition of a difficulty tier: a short stretch with its own entry piece, its
// own kits and an exit piece. Editor data only.
#include <vector>

#include "platform/scene/fields.h"
#include "platform/scene/ref.h"

namespace tw {

class GameObject;

struct TransitionArea {
    int transitionChance = 0;             // percent band of the 1..99 roll when its tier switches on
    Ref<GameObject> toTransitionArea;     // entry piece template
    Ref<GameObject> fromTransitionArea;   // exit piece template
    std::vector<Ref<GameObject>> transitionPlatforms;  // kit templates used while it runs
    float transitionDistance = 0.0f;      // score units, from its start

    void Fields(FieldVisitor& v);
};

}  // namespace tw
