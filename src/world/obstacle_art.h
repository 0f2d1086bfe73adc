#pragma once
// Per-environment art on an obstacle template: each list is shown only in its environment.
#include <vector>

#include "platform/scene/component.h"
#include "platform/scene/ref.h"

namespace tw {

class ObstacleArt : public Behaviour {
public:
    std::vector<Ref<GameObject>> savannahArt, jungleArt, arcticArt;  // editor data

    void Fields(FieldVisitor& v) override;
    static void Methods(MethodTable& m);

    // Against GameController::CurrentEnvironment; an object in two lists ends as the later
    // list (savannah, then jungle, then arctic) leaves it.
    void SwapArt();
};

}  // namespace tw
