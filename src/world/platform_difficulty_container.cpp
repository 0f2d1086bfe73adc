/*
 * Exposes a tier's score window, kit templates and transitions by content name to whatever visitor
 * walks its fields.
 */
#include "world/platform_difficulty_container.h"

#include "platform/scene/component.h"  // the reference field types

namespace tw {

void PlatformDifficultyContainer::Fields(FieldVisitor& v) {
    v("startSpawningScore", startSpawningScore);
    v("stopSpawningScore", stopSpawningScore);
    v("junglePlatforms", junglePlatforms);
    v("transitions", transitions);
}

}  // namespace tw
