#pragma once
// A text label in the colour of its variant.
#include "dressing/color_variant.h"
#include "platform/gui/text_label.h"
#include "platform/scene/ref.h"

namespace tw {

class TextColorVariant : public ColorVariant {
public:
    void Awake() override;
    void RefreshColor(int variant) override;

private:
    Ref<Text> target_;
};

}  // namespace tw
