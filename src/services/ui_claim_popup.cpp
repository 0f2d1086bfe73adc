#include "services/ui_claim_popup.h"

#include <limits>
#include <memory>

#include "platform/base/log.h"
#include "services/ad_manager.h"
#include "ui/int_field.h"
#include "ui/panel_manager.h"
#include "ui/popup_window_ui.h"

namespace tw {

namespace {
// Whether the scene's popup queue has the claim layout to show.
PopupMessageBase* ClaimQueue() {
    PanelManager* manager = PanelManager::Instance;
    if (!manager) return nullptr;
    PopupMessageBase* queue = manager->popupController.get();
    auto* window = dynamic_cast<PopupWindowUI*>(queue);
    if (!window) return queue;
    for (const Ref<PopupWindowContainer>& c : window->popups())
        if (c && c->popupId == PopupWindowContainer::PopupIDs::Claim) return queue;
    return nullptr;
}
}  // namespace

void UIClaimPopup::ShowPopup(int coins, Action onAccept, Action onDecline) {
    coinsToAward = coins;
    PopupMessageBase* queue = ClaimQueue();
    if (!queue) {
        // No way to ask: the player keeps the single amount.
        Debug::LogWarning("Claim popup: no popup layout to show it on; the coins are paid as they are");
        if (onDecline) onDecline();
        return;
    }
    // The layout carries its own texts; the amounts reach it through the bound fields.
    auto decline = std::make_shared<Action>(std::move(onDecline));
    PopupInfo info(LocIDs::None, {}, LocIDs::None, LocIDs::None, PopupWindowContainer::PopupIDs::Claim, {},
                   [accept = std::move(onAccept), decline] {
                       AdManager::ShowIncentivized(AdPlacement::Claim, accept, *decline);
                   },
                   [decline] {
                       if (*decline) (*decline)();
                   });
    queue->PopupOrQueue(std::move(info));
    const int doubled = coins > std::numeric_limits<int>::max() / 2 ? std::numeric_limits<int>::max() : coins * 2;
    IntField::UpdateUiElement(IntField::DataField::ClaimCoins, coins);
    IntField::UpdateUiElement(IntField::DataField::ClaimDoubledCoins, doubled);
}

}  // namespace tw
