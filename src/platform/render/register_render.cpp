/*
 * Registers the engine's rendering components under fixed names, each with its own rule on whether
 * an object may carry more than one.
 */
#include "platform/render/register_render.h"

#include "platform/render/camera.h"
#include "platform/render/line_renderer.h"
#include "platform/render/mesh_renderer.h"
#include "platform/render/model_renderer.h"
#include "platform/render/orbiter.h"
#include "platform/render/particle_system.h"
#include "platform/render/shape_renderer.h"
#include "platform/render/skybox.h"
#include "platform/render/world_text.h"
#include "platform/scene/component.h"

namespace tw {

void RegisterRenderComponents() {
    static bool done = false;
    if (done) return;
    // Set before the first Register call, so a second call to this function returns at once and no
    // name is registered twice.
    done = true;
    auto& r = ComponentRegistry::Get();
    // Register hands back an entry whose flag is set in place; ShapeRenderer and Orbiter leave it
    // at its default.
    r.Register<Camera>("Camera").disallowMultiple = true;
    r.Register<ShapeRenderer>("ShapeRenderer");
    r.Register<MeshFilter>("MeshFilter").disallowMultiple = true;
    r.Register<MeshRenderer>("MeshRenderer").disallowMultiple = true;
    r.Register<LineRenderer>("LineRenderer").disallowMultiple = true;
    r.Register<TrailRenderer>("TrailRenderer").disallowMultiple = true;
    r.Register<ParticleSystem>("ParticleSystem").disallowMultiple = true;
    r.Register<SkyBox>("SkyBox").disallowMultiple = true;
    r.Register<WorldText>("WorldText").disallowMultiple = true;
    r.Register<ModelRenderer>("ModelRenderer").disallowMultiple = true;
    r.Register<Orbiter>("Orbiter");
}

}  // namespace tw
