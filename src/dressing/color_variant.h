#pragma once
// A component that gives its object one of several authored looks. When it becomes active it
// registers with the colour-variant registry under its category and applies the variant the
// registry holds for it. Subclasses find their target on the same object when created.
#include <string>
#include <vector>

#include "dressing/color_variant_categories.h"
#include "platform/base/color.h"
#include "platform/scene/component.h"

namespace tw {

class ColorVariant : public Behaviour {
public:
    struct Variant {
        int colorIndex = 0;
        Color myColor = Color::white();
        void Fields(FieldVisitor& v) {
            v("colorIndex", colorIndex);
            v("myColor", myColor);
        }
    };

    ColorVariantCategories enumType = ColorVariantCategories::BubbleColorTypes;
    std::vector<Variant> variants;
    bool initialized = false;
    int categoryIndex = 0;
    bool registered = false;

    void Fields(FieldVisitor& v) override;
    void OnEnable() override;
    void OnDestroy() override;

    virtual void RefreshColor(int variant) = 0;

protected:
    // The colour of variant v, or null after the warning for a variant the list lacks.
    const Color* VariantColor(int v);
    void WarnUnassigned() const;
};

}  // namespace tw
