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
    for (Transform* child : parentObj->transform()->children()) {
        GameObject* g = child->gameObject();
        for (Drawable* d : g->GetComponents<Drawable>()) {
            if (auto* particles = dynamic_cast<ParticleSystem*>(d)) {
                if (state) particles->Play(false);
                else particles->Stop(false);
            } else {
                d->SetEnabled(state);
            }
        }
        SetMeshRenderers(g, state);
    }
}

GameObject* Coin::PlatformCoinTemplate() {
    GameController* game = GameController::instance;
    Content* content = Content::Current();
    const std::string name = game ? game->PlatformCoin : std::string();
    if (game && content && !name.empty() && content->HasTemplate(name))
        if (GameObject* tpl = content->Template(name)) return tpl;
    // Once per round controller and name, not once per platform.
    static std::string warned;
    const std::string key = std::to_string(game ? game->GetInstanceId().Packed() : 0) + "/" + name;
    if (warned != key) {
        warned = key;
        Debug::LogWarning("No platform coin template" + (name.empty() ? std::string() : " named '" + name + "'") +
                          ": platforms and coin paths place no coins");
    }
    return nullptr;
}

void Coin::OnEnable() {
    if (!m_col) m_col = GetComponent<Collider2D>();
    SetMeshRenderers(gameObject(), true);
    if (PopupPFX) PopupPFX->Stop(true, ParticleSystemStopBehavior::StopEmittingAndClear);
    collected = false;
    if (m_col) m_col->SetEnabled(true);
}

void Coin::Update() {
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
    if (PopupPFX) PopupPFX->Play();
    if (disableCollider && m_col) m_col->SetEnabled(false);

    if (emoji && roster && roster->coinsCollectedThisRound == kMoneyBagCoins) {
        PlayerObject* otherBody = player ? player->otherPlayerObject.get() : nullptr;
        emoji->DrawEmojis(body, "MoneyBag", otherBody ? otherBody->gameObject() : nullptr);
    }
}

}  // namespace tw
