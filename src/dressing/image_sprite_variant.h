#pragma once
// An interface image that shows the picture of its variant.
#include <string>
#include <vector>

#include "dressing/color_variant.h"
#include "platform/gui/ui_image.h"
#include "platform/scene/ref.h"

namespace tw {

class ImageSpriteVariant : public ColorVariant {
public:
    struct SpriteVariant {
        std::string mySprite;  // a texture name
        void Fields(FieldVisitor& v) { v("mySprite", mySprite); }
    };
    std::vector<SpriteVariant> spriteVariants;

    void Fields(FieldVisitor& v) override;
    void Awake() override;
    void RefreshColor(int variant) override;

private:
    Ref<UiImage> target_;
};

}  // namespace tw
