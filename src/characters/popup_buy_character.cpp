#include "characters/popup_buy_character.h"

#include "core/game_controller.h"
#include "core/round_hooks.h"
#include "localisation/loc_manager.h"
#include "ui/panel_manager.h"
#include "ui/popup_message_base.h"

namespace tw {

void PopupBuyCharacter::Methods(MethodTable& m) { m.Add("BuyCharacter", &PopupBuyCharacter::BuyCharacter); }

void PopupBuyCharacter::Fields(FieldVisitor& v) {
    Behaviour::Fields(v);
    v("price", price);
}

void PopupBuyCharacter::OnEnable() {
    Text* label = price.get();
    GameController* game = GameController::instance;
    if (!label || !game) return;
    // "# COINS" in the player's language, with the price in its place.
    std::string text = LocManager::instance ? LocManager::instance->Get(LocIDs::x_COINS) : std::string("# COINS");
    const std::string amount = std::to_string(game->unlockCost);
    if (const size_t at = text.find('#'); at != std::string::npos)
        text.replace(at, 1, amount);
    else
        text = amount + " " + text;
    label->text = text;
    if (LocManager::instance) label->language = LocManager::LanguageCode(LocManager::instance->currentLanguage);
}

bool PopupBuyCharacter::Buy() {
    GameController* game = GameController::instance;
    PanelManager* panels = PanelManager::Instance;
    PopupMessageBase* popups = panels ? panels->popupController.get() : nullptr;
    // This confirm is the purchase: a request that brought a purchase of its own as its confirm
    // action would buy a second animal when the popup closes.
    if (popups) popups->ConfirmCallback = nullptr;
    if (game && game->CoinParam() >= game->unlockCost) {
        if (EndOfRoundHook::instance) EndOfRoundHook::instance->UnlockRandomCharacter();
        return true;
    }
    if (popups)
        popups->PopupOrQueue(PopupInfo(LocIDs::not_enough_coins, {}, LocIDs::not_enough_coins, LocIDs::Confirm_Ok,
                                       PopupWindowContainer::PopupIDs::Default));
    return false;
}

}  // namespace tw
