#pragma once
// One difficulty tier of the course: the score window in which its kits are drawn, the kits, and
// the transitions it may open when it switches on.
#include <vector>

#include "platform/scene/fields.h"
#include "platform/scene/ref.h"
#include "world/transition_area.h"

namespace tw {

class GameObject;

struct PlatformDifficultyContainer {
    float startSpawningScore = 0.0f;  // score units
    float stopSpawningScore = 0.0f;   // score units; never reached for the last tier
    bool isSpawned = false;           // run time only, so not among the fields
    std::vector<Ref<GameObject>> junglePlatforms;  // kit templates, used in every environment
    std::vector<TransitionArea> transitions;

    void Fields(FieldVisitor& v);
};

}  // namespace tw
