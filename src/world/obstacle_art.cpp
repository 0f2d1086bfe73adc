/*
 * Shows the art list of the current environment and hides the other two. SpawnObject calls SwapArt
 * on each placed copy that has this component, since a pooled one may still show an earlier
 * environment's art.
 */
#include "world/obstacle_art.h"

#include "core/game_controller.h"
#include "platform/scene/game_object.h"

namespace tw {

void ObstacleArt::Fields(FieldVisitor& v) {
    Behaviour::Fields(v);
    v("savannahArt", savannahArt);
    v("jungleArt", jungleArt);
    v("arcticArt", arcticArt);
}

void ObstacleArt::Methods(MethodTable& m) { m.Add("SwapArt", &ObstacleArt::SwapArt); }

void ObstacleArt::SwapArt() {
    const Environments now = GameController::CurrentEnvironment;
    auto show = [](const std::vector<Ref<GameObject>>& art, bool on) {
        for (const auto& g : art)
            if (g) g->SetActive(on);
    };
    // An environment that matches none of the three leaves every listed object hidden.
    show(savannahArt, now == Environments::SAVANNAH);
    show(jungleArt, now == Environments::JUNGLE);
    show(arcticArt, now == Environments::ARCTIC);
}

}  // namespace tw
