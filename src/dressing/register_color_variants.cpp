/*
 * Enters the concrete variant components in the component registry, one call per type.
 */
#include "dressing/register_color_variants.h"

#include "dressing/debug_color_variant.h"
#include "dressing/image_color_variant.h"
#include "dressing/image_sprite_variant.h"
#include "dressing/line_renderer_color_variant.h"
#include "dressing/mesh_color_variant.h"
#include "dressing/mesh_texture_color_variant.h"
#include "dressing/particle_color_variant.h"
#include "dressing/raw_image_color_variant.h"
#include "dressing/sprite_renderer_color_variant.h"
#include "dressing/text_color_variant.h"
#include "platform/scene/component_type.h"

namespace tw {

// ColorVariant itself is left out because its RefreshColor is pure virtual, so it cannot be
// instantiated. A new subclass needs its own line here.
void RegisterColorVariantComponents() {
    auto& registry = ComponentRegistry::Get();
    registry.Register<ImageColorVariant>();
    registry.Register<ImageSpriteVariant>();
    registry.Register<RawImageColorVariant>();
    registry.Register<TextColorVariant>();
    registry.Register<SpriteRendererColorVariant>();
    registry.Register<MeshColorVariant>();
    registry.Register<MeshTextureColorVariant>();
    registry.Register<LineRendererColorVariant>();
    registry.Register<ParticleColorVariant>();
    // Derives straight from Behaviour, so it is registered as a component type but does not join
    // ColorVariantManager's lists.
    registry.Register<DebugColorVariant>();
}

}  // namespace tw
