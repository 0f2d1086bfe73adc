#include "services/ui_claim_popup.h"

#include <algorithm>
#include <limits>

#include "platform/base/log.h"
#include "platform/scene/game_object.h"
#include "platform/scene/scene.h"
#include "services/ad_manager.h"
#include "ui/int_field.h"
#include "ui/panel_manager.h"
#include "ui/popup_window_ui.h"

namespace tw {

// One claim: its two actions, which run at most once between them.
struct UIClaimPopup::Request {
    Action accept, decline;
    const PopupInfo* info = nullptr;  // its record in the popup queue (compared, never read)
    bool withAdvert = false;          // handed to the advert, which decides
    bool settled = false;

    void Settle(bool accepted) {
        if (settled) return;
        settled = true;
        Action run = accepted ? std::move(accept) : std::move(decline);
        accept = nullptr;
        decline = nullptr;
        auto& open = Open();
        open.erase(std::remove_if(open.begin(), open.end(), [this](const auto& r) { return r.get() == this; }),
                   open.end());
        if (run) run();
    }
};

std::vector<std::shared_ptr<UIClaimPopup::Request>>& UIClaimPopup::Open() {
    static std::vector<std::shared_ptr<Request>> open;
    return open;
}

int UIClaimPopup::OpenClaims() { return static_cast<int>(Open().size()); }

namespace {
// The scene's popup queue when it has the claim layout to show.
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
    auto request = std::make_shared<Request>();
    request->accept = std::move(onAccept);
    request->decline = std::move(onDecline);
    // The layout carries its own texts; the amounts reach it through the bound fields.
    auto info = std::make_shared<PopupInfo>(
        LocIDs::None, Ref<GameObject>(), LocIDs::None, LocIDs::None, PopupWindowContainer::PopupIDs::Claim,
        std::vector<std::string>{},
        [request] {
            if (request->settled || request->withAdvert) return;
            request->withAdvert = true;
            AdManager::ShowIncentivized(AdPlacement::Claim, [request] { request->Settle(true); },
                                        [request] { request->Settle(false); });
        },
        [request] {
            if (!request->withAdvert) request->Settle(false);
        });
    request->info = info.get();
    Open().push_back(request);
    queue->PopupOrQueue(std::move(info));
    const int doubled = coins > std::numeric_limits<int>::max() / 2 ? std::numeric_limits<int>::max() : coins * 2;
    IntField::UpdateUiElement(IntField::DataField::ClaimCoins, coins);
    IntField::UpdateUiElement(IntField::DataField::ClaimDoubledCoins, doubled);
}

void UIClaimPopup::OnDisable() {
    if (gameObject()->scene()->tearingDown()) return;  // the game is closing: nothing left to pay into
    // Leaving the screen while its record is still the one shown: nobody answered it (the queue
    // lets go of its record before it runs an answer).
    PanelManager* manager = PanelManager::Instance;
    const PopupMessageBase* queue = manager ? manager->popupController.get() : nullptr;
    const PopupInfo* shown = queue ? queue->current() : nullptr;
    if (!shown) return;
    for (const std::shared_ptr<Request>& r : Open()) {
        if (r->info != shown) continue;
        if (!r->withAdvert) {
            std::shared_ptr<Request> keep = r;  // Settle takes it out of the list
            keep->Settle(false);
        }
        return;
    }
}

}  // namespace tw
