#include "world/platform_switcher.h"

#include "core/game_controller.h"
#include "platform/scene/game_object.h"

namespace tw {

void PlatformSwitcher::Fields(FieldVisitor& v) {
    Behaviour::Fields(v);
    v("meshes", meshes);
}

void PlatformSwitcher::Methods(MethodTable& m) {
    m.Add("Switch", static_cast<void (PlatformSwitcher::*)()>(&PlatformSwitcher::Switch));
}

void PlatformSwitcher::Switch() { Switch(GameController::CurrentEnvironment); }

void PlatformSwitcher::Switch(Environments environment) {
    const int wanted = static_cast<int>(environment) - 1;  // -1 for NONE: nothing matches
    for (size_t i = 0; i < meshes.size(); ++i) {
        GameObject* mesh = meshes[i].get();
        if (!mesh) continue;
        // An object listed more than once stays shown once an earlier entry showed it.
        bool show = static_cast<int>(i) == wanted;
        for (size_t j = 0; j < i && !show; ++j)
            show = meshes[j].get() == mesh && static_cast<int>(j) == wanted;
        mesh->SetActive(show);
    }
}

}  // namespace tw
