#pragma once
// Dresses a platform for the environment being played: `meshes` holds one object per
// environment (savannah, arctic, jungle, i.e. the environment's value minus one). An object may
// stand at several indices; it is then shown in each of those environments.
#include <vector>

#include "platform/scene/component.h"
#include "platform/scene/ref.h"
#include "progression/environments.h"

namespace tw {

class PlatformSwitcher : public Behaviour {
public:
    std::vector<Ref<GameObject>> meshes;

    void Fields(FieldVisitor& v) override;
    static void Methods(MethodTable& m);

    // The round's current environment.
    void Switch();
    // NONE hides every entry.
    void Switch(Environments environment);
};

}  // namespace tw
