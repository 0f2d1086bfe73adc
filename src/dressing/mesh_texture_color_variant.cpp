/*
 * Puts the selected variant's texture into one named slot of the renderer's material.
 */
#include "dressing/mesh_texture_color_variant.h"

#include "platform/render/texture.h"
#include "platform/scene/game_object.h"

namespace tw {

void MeshTextureColorVariant::Fields(FieldVisitor& v) {
    ColorVariant::Fields(v);
    v("textureVariants", textureVariants);
    v("textureName", textureName);
}

void MeshTextureColorVariant::Awake() {
    target_ = GetComponent<Drawable>();
    initialized = target_ != nullptr;
}

void MeshTextureColorVariant::RefreshColor(int v) {
    if (!target_) return;
    // The inherited colour list is not consulted, so a bad index has to raise the warning here.
    if (v < 0 || v >= static_cast<int>(textureVariants.size())) {
        WarnUnassigned();
        return;
    }
    // Textures are looked up by name at each refresh.
    if (Material* m = target_->material()) m->SetTexture(textureName, Texture::Find(textureVariants[static_cast<size_t>(v)].myTex));
}

}  // namespace tw
