#pragma once
// A flat world shape in the colour of its variant.
#include "dressing/color_variant.h"
#include "platform/render/shape_renderer.h"
#include "platform/scene/ref.h"

namespace tw {

class SpriteRendererColorVariant : public ColorVariant {
public:
    void Awake() override;
    void RefreshColor(int variant) override;

private:
    Ref<ShapeRenderer> target_;
};

}  // namespace tw
