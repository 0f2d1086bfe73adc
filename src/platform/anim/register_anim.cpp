/*
 * Adds Animator to the shared ComponentRegistry and sets disallowMultiple on its entry.
 */
#include "platform/anim/register_anim.h"

#include "platform/anim/animator.h"

namespace tw {

void RegisterAnimComponents() {
    ComponentRegistry::Get().Register<Animator>("Animator").disallowMultiple = true;
}

}  // namespace tw
