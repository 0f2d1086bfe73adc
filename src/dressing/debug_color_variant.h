#pragma once
// The editor's picks for the bubble and rarity colours (nothing reads them at run time).
#include "dressing/color_variant_categories.h"
#include "platform/scene/component.h"

namespace tw {

class DebugColorVariant : public Behaviour {
public:
    BubbleColorTypes globalBubbleColor = BubbleColorTypes::Blue;
    RarityColorTypes globalRarityColor = RarityColorTypes::Common;

    void Fields(FieldVisitor& v) override {
        Behaviour::Fields(v);
        v("globalBubbleColor", globalBubbleColor);
        v("globalRarityColor", globalRarityColor);
    }
};

}  // namespace tw
