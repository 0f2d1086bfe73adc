#pragma once
// A label showing the coin balance (the Currency bar over the main menu). Every live one is
// refreshed when the balance changes, and each shows the balance when it becomes active.
#include <vector>

#include "platform/gui/text_label.h"

namespace tw {

class UICurrency : public Behaviour {
public:
    Ref<Text> txtCurrencyAmount;

    void RefreshCurrency();
    // Refreshes every live currency label.
    static void RefreshAll();

    void Awake() override;
    void OnEnable() override;
    void OnDestroy() override;
    void Fields(FieldVisitor& v) override;
    static void Methods(MethodTable& m);

private:
    static std::vector<Ref<UICurrency>>& Live();
};

}  // namespace tw
