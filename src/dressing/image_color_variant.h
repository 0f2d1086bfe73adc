#pragma once
// An interface image in the colour of its variant.
#include "dressing/color_variant.h"
#include "platform/gui/ui_image.h"
#include "platform/scene/ref.h"

namespace tw {

class ImageColorVariant : public ColorVariant {
public:
    void Awake() override;
    void RefreshColor(int variant) override;

private:
    Ref<UiImage> target_;
};

}  // namespace tw
