/*
 * Each label adds itself to a shared list in Awake and leaves it in OnDestroy, so RefreshAll can
 * rewrite the coin text on all that are registered.
 */
#include "core/ui_currency.h"

#include <algorithm>
#include <charconv>

#include "core/game_controller.h"
#include "util/stored_keys.h"

namespace tw {

std::vector<Ref<UICurrency>>& UICurrency::Live() {
    static std::vector<Ref<UICurrency>> live;
    return live;
}

void UICurrency::Fields(FieldVisitor& v) {
    Behaviour::Fields(v);
    v("txtCurrencyAmount", txtCurrencyAmount);
}

void UICurrency::Methods(MethodTable& m) { m.Add("RefreshCurrency", &UICurrency::RefreshCurrency); }

void UICurrency::Awake() {
    if (!txtCurrencyAmount) txtCurrencyAmount = GetComponent<Text>();
    Live().emplace_back(this);
}

void UICurrency::OnDestroy() {
    // Entries whose label has already gone are swept out along with this one.
    std::erase_if(Live(), [this](const Ref<UICurrency>& r) { return !r || r.get() == this; });
}

void UICurrency::OnEnable() { RefreshCurrency(); }

void UICurrency::RefreshCurrency() {
    Text* label = txtCurrencyAmount.get();
    if (!label) return;
    // Without a round controller the balance comes from the stored coins.
    const int coins = GameController::instance ? GameController::instance->CoinParam()
                                               : StoredKeys::ReadInt(StoredKeys::Coins);
    // A 32-bit int needs at most 11 characters, sign included; to_chars adds no terminator, hence
    // the assignment by range.
    char digits[16];
    const auto end = std::to_chars(digits, digits + sizeof digits, coins).ptr;
    label->text.assign(digits, end);
}

void UICurrency::RefreshAll() {
    // By index: a refresh creates nothing, but a label may be added while the game runs.
    auto& live = Live();
    for (size_t i = 0; i < live.size(); ++i)
        if (UICurrency* c = live[i].get()) c->RefreshCurrency();
}

}  // namespace tw
