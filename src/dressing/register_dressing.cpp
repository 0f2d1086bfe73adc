/*
 * Ties the dressing components to their registered names, has the scenery textures made and adds a
 * backdrop entry to the harness state. The callback looks the manager up each time it runs, so
 * registration does not need one to exist.
 */
#include "dressing/register_dressing.h"

#include <string>

#include "dressing/back_drop_tile.h"
#include "dressing/backdrop_manager.h"
#include "dressing/environment_wave_surface.h"
#include "dressing/lighting_2d_master.h"
#include "dressing/parallax.h"
#include "dressing/scenery_textures.h"
#include "dressing/sky_box_color_tint.h"
#include "dressing/sky_box_tile.h"
#include "platform/automation/harness.h"
#include "platform/scene/component_type.h"

namespace tw {

void RegisterDressingComponents() {
    auto& registry = ComponentRegistry::Get();
    registry.Register<EnvironmentWaveSurface>("EnvironmentWaveSurface");
    registry.Register<BackdropManager>("BackdropManager");
    registry.Register<SkyBoxTile>("SkyBoxTile");
    registry.Register<SkyBoxColorTint>("SkyBoxColorTint");
    registry.Register<BackDropTile>("BackDropTile");
    registry.Register<Parallax>("Parallax");
    registry.Register<Lighting2DMaster>("Lighting2DMaster");
    // The textures stay held once made, so a repeated call returns at once.
    SceneryTextures::Register();

    Harness::AddStateProvider("backdrop", [](nlohmann::ordered_json& state) {
        if (BackdropManager* b = BackdropManager::instance) {
            // An environment value without a name is reported as NONE; without a manager the key
            // is not written.
            const std::string* name = EnumInfoOf<Environments>().NameOf(static_cast<long long>(b->lastEnvironment));
            state["backdrop"] = name ? *name : std::string("NONE");
        }
    });
}

}  // namespace tw
