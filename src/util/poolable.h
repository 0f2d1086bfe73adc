#pragma once
// Marks an object as pooled. Hiding it on recycle must not trigger anything, so its deactivation
// handler is deliberately empty.
#include "platform/scene/component.h"

namespace tw {

class Poolable : public Behaviour {
public:
    void OnDisable() override {}
};

}  // namespace tw
