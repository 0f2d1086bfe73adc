#pragma once
// A renderer whose own material takes the colour of its variant.
#include "dressing/color_variant.h"
#include "platform/render/drawable.h"
#include "platform/scene/ref.h"

namespace tw {

class MeshColorVariant : public ColorVariant {
public:
    void Awake() override;
    void RefreshColor(int variant) override;

private:
    Ref<Drawable> target_;
};

}  // namespace tw
