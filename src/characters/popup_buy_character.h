#pragma once
// The buy-character popup (layout BuyCharacter) of the end-of-round screen: its confirm buys a
// random character for the round controller's price, or, one coin short, says there are not
// enough coins and changes nothing.
#include "platform/gui/text_label.h"
#include "platform/scene/component.h"

namespace tw {

class PopupBuyCharacter : public Behaviour {
public:
    Ref<Text> price;  // shows what a character costs

    // True when the purchase went ahead.
    static bool Buy();
    void BuyCharacter() { Buy(); }

    void OnEnable() override;
    void Fields(FieldVisitor& v) override;
    static void Methods(MethodTable& m);
};

}  // namespace tw
