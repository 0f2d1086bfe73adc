#pragma once
// A renderer whose own material shows the texture of its variant under a named parameter.
#include <string>
#include <vector>

#include "dressing/color_variant.h"
#include "platform/render/drawable.h"
#include "platform/scene/ref.h"

namespace tw {

class MeshTextureColorVariant : public ColorVariant {
public:
    struct TextureVariant {
        std::string myTex;
        void Fields(FieldVisitor& v) { v("myTex", myTex); }
    };
    std::vector<TextureVariant> textureVariants;
    std::string textureName = "_MainTex";

    void Fields(FieldVisitor& v) override;
    void Awake() override;
    void RefreshColor(int variant) override;

private:
    Ref<Drawable> target_;
};

}  // namespace tw
