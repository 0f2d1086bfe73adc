#pragma once
// A line drawing in the colour gradient of its variant.
#include <vector>

#include "dressing/color_variant.h"
#include "platform/anim/gradient.h"
#include "platform/render/line_renderer.h"
#include "platform/scene/ref.h"

namespace tw {

class LineRendererColorVariant : public ColorVariant {
public:
    std::vector<Gradient> gradientVariants;

    void Fields(FieldVisitor& v) override;
    void Awake() override;
    void RefreshColor(int variant) override;

private:
    Ref<LineRenderer> target_;
};

}  // namespace tw
