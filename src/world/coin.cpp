/*
 * Runs one coin through a cycle of activation, pickup and reuse. OnEnable shows the art, silences
 * the popup and re-arms the collider; either trigger callback then leads into Collect, which pays
 * out once, hides the art and starts the popup. A pickup does not deactivate the object itself.
 * The collected flag links the two halves: Collect sets it and the next activation clears it.
 */
#include "world/coin.h"

#include "core/game_controller.h"
#include "core/player_controller.h"
#include "core/player_object.h"
#include "platform/base/log.h"
#include "platform/content/content.h"
#include "platform/physics/collider2d.h"
#include "platform/render/particle_system.h"
#include "platform/scene/game_object.h"
#include "platform/scene/time.h"
#include "world/obstacle_hooks.h"

namespace tw {

void Coin::Fields(FieldVisitor& v) {
    Behaviour::Fields(v);
    v("coinValue", coinValue);
    v("PopupPFX", PopupPFX);
    v("spinArt", spinArt);
    v("spinSpeed", spinSpeed);
    v("collected", collected);
}

void Coin::SetMeshRenderers(GameObject* parentObj, bool state) {
    if (!parentObj) return;
    // Walked in place rather than listed: a pooled coin runs this at every show and pickup.
    auto apply = [state](Drawable* d) {
        // A particle system is also a Drawable, so it has to be picked out before the general
        // case; it is started or stopped rather than enabled or disabled.
        if (auto* particles = dynamic_cast<ParticleSystem*>(d)) {
            if (state) particles->Play(false);
            else particles->Stop(false);
        } else {
            d->SetEnabled(state);
        }
    };
    const auto& children = parentObj->transform()->children();
    for (size_t i = 0; i < children.size(); ++i)
        children[i]->gameObject()->ForEachComponentInChildren<Drawable>(true, apply);
}

GameObject* Coin::PlatformCoinTemplate() {
    GameController* game = GameController::instance;
    Content* content = Content::Current();
    const std::string_view name = game ? std::string_view(game->PlatformCoin) : std::string_view();
    if (game && content && !name.empty() && content->HasTemplate(name))
        if (GameObject* tpl = content->Template(name)) return tpl;
    // Once per round controller and name, not once per platform.
    static bool warned = false;
    static uint64_t warnedGame = 0;
    static std::string warnedName;
    const uint64_t gameId = game ? game->GetInstanceId().Packed() : 0;
    // The warned flag covers the first call: with no controller the id is 0 and the name empty,
    // which equals the starting values of the other two statics.
    if (!warned || warnedGame != gameId || warnedName != name) {
        warned = true;
        warnedGame = gameId;
        warnedName = name;
        const std::string named = name.empty() ? std::string() : " named '" + std::string(name) + "'";
        Debug::LogWarning("No platform coin template" + named + ": platforms and coin paths place no coins");
    }
    return nullptr;
}

void Coin::OnEnable() {
    if (!m_col) m_col = GetComponent<Collider2D>();
    SetMeshRenderers(gameObject(), true);
    // Comes after SetMeshRenderers, which would start the popup too if it sits below this object.
    if (PopupPFX) PopupPFX->Stop(true, ParticleSystemStopBehavior::StopEmittingAndClear);
    collected = false;
    if (m_col) m_col->SetEnabled(true);
}

void Coin::Update() {
    // At 90 degrees a second, a frame of 0.02 s turns the art by 1.8 degrees.
    if (spinArt && spinSpeed != 0.0f) spinArt->Rotate({0, spinSpeed * Time::deltaTime, 0});
}

void Coin::OnTriggerEnter2D(Collider2D& other) { Collect(other, coinValue, true); }

// Normally the entry collects first; this catches a body that is inside an uncollected coin
// (one that became active around it, say).
void Coin::OnTriggerStay2D(Collider2D& other) { Collect(other, 1, false); }

void Coin::Collect(Collider2D& other, int perStep, bool disableCollider) {
    if (collected || other.gameObject()->layer() != Layers::NameToLayer("Player")) return;
    PlayerController* roster = PlayerController::instance;
    PlayerObject* player = PlayerBodyOf(other.gameObject());
    // A collider on the Player layer with no PlayerObject still collects; the emoji then goes to
    // the collider's own object.
    GameObject* body = player ? player->gameObject() : other.gameObject();
    EmojiRequestHook* emoji = EmojiRequestHook::instance;
    if (emoji && roster && roster->coinsCollectedThisRound == 0) emoji->DrawEmojis(body, "Coin", nullptr);

    if (GameController* game = GameController::instance) {
        // Two separate additions: every pickup counts twice.
        game->SetCoinParam(game->CoinParam() + perStep);
        game->SetCoinParam(game->CoinParam() + perStep);
    }

    collected = true;
    SetMeshRenderers(gameObject(), false);
    // After the hide, which would stop a popup placed below this object.
    if (PopupPFX) PopupPFX->Play();
    if (disableCollider && m_col) m_col->SetEnabled(false);

    if (emoji && roster && roster->coinsCollectedThisRound == kMoneyBagCoins) {
        PlayerObject* otherBody = player ? player->otherPlayerObject.get() : nullptr;
        emoji->DrawEmojis(body, "MoneyBag", otherBody ? otherBody->gameObject() : nullptr);
    }
}

}  // namespace tw
