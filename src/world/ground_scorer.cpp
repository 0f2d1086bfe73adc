/*
 * Puts a pooled coin where a ground piece's placeholder stood, and later hides the piece and
 * brings it back. Start makes the coin decision and remembers the spot; outside a live challenge
 * level it also links and enables a distance deleter, which Prepare may have added beforehand.
 * Cleanup gives the coin back and records which object it hid, and Restore relies on that record
 * and on what Start remembered.
 */
#include "world/ground_scorer.h"

#include "core/round_hooks.h"
#include "platform/base/random.h"
#include "platform/physics/collider2d.h"
#include "platform/scene/game_object.h"
#include "platform/scene/scene.h"
#include "util/pool_manager.h"
#include "world/coin.h"
#include "world/platform_distance_deleter.h"

namespace tw {

void GroundScorer::Fields(FieldVisitor& v) {
    Behaviour::Fields(v);
    v("coinChance", coinChance);
    v("Coin", Coin);
    v("groundID", groundID);
    v("myType", myType);
    v("tippingTime", tippingTime);
    v("fallingTime", fallingTime);
    v("xSize", xSize);
}

void GroundScorer::Methods(MethodTable& m) { m.Add("Cleanup", &GroundScorer::Cleanup); }

void GroundScorer::Start() {
    // The measured width replaces the loaded xSize; with no collider the loaded value stays.
    if (auto* collider = GetComponentInChildren<Collider2D>()) xSize = collider->bounds().size().x;

    if (GameObject* placeholder = Coin.get()) {
        const int r = Random::Range(0, 100);
        if (r < coinChance && tw::Coin::PlatformCoinTemplate()) {
            // The spot is copied out because the placeholder is destroyed once a coin stands in
            // for it, while Restore still needs the position later.
            Transform* spot = placeholder->transform();
            coinParent_ = spot->parent();
            coinPosition_ = spot->localPosition();
            coinRotation_ = spot->localRotation();
            showsCoin_ = true;
            PlaceCoin();
            if (myCoinObj) gameObject()->scene()->Destroy(placeholder);
        } else {
            placeholder->SetActive(false);
        }
    }

    const bool challengeLevel = ChallengeHook::instance && ChallengeHook::instance->LevelLive();
    if (!challengeLevel) {
        auto* deleter = GetComponent<PlatformDistanceDeleter>();
        if (!deleter) deleter = gameObject()->AddComponent<PlatformDistanceDeleter>();
        if (deleter) {
            deleter->scorer = this;
            deleter->SetEnabled(true);
        }
    }
}

// Does the costly additions ahead of Start. The deleter is added disabled, as its scorer is not
// set until Start finds it and turns it on.
void GroundScorer::Prepare() {
    if (GetComponent<PlatformDistanceDeleter>()) return;
    if (auto* deleter = gameObject()->AddComponent<PlatformDistanceDeleter>()) deleter->SetEnabled(false);
    // The coin taken for the placeholder goes beside it.
    if (GameObject* placeholder = Coin.get())
        if (Transform* beside = placeholder->transform()->parent())
            beside->ReserveChildren(beside->children().size() + 1);
}

void GroundScorer::PlaceCoin() {
    GameObject* tpl = tw::Coin::PlatformCoinTemplate();
    if (!tpl) return;
    GameObject* coin = PoolManager::Get(tpl, coinParent_.get(), true);
    if (!coin) return;
    coin->transform()->SetLocalPosition(coinPosition_);
    coin->transform()->SetLocalRotation(coinRotation_);
    // The scale comes from the template, not the placeholder, whose scale is never saved.
    coin->transform()->SetLocalScale(tpl->transform()->localScale());
    coin->SetActive(true);
    myCoinObj = coin;
}

void GroundScorer::Cleanup() {
    if (GameObject* coin = myCoinObj.get()) {
        // Detached first, so the recycled coin is not left under a piece that is about to be
        // hidden.
        coin->transform()->SetParent(nullptr);
        PoolManager::Recycle(coin);
    }
    myCoinObj = nullptr;
    // Hidden, not destroyed: the kit around it is pooled and comes back with it.
    Transform* parent = transform()->parent();
    // With a parent, the whole parent is hidden, including this piece's siblings.
    GameObject* target = parent ? parent->gameObject() : gameObject();
    target->SetActive(false);
    hidden_ = target;
}

// Does nothing unless Cleanup hid something, and a second call in a row has no effect.
void GroundScorer::Restore() {
    GameObject* target = hidden_.get();
    if (!target) return;
    hidden_ = nullptr;
    target->SetActive(true);
    // The chance is not rolled again: a piece that won its coin in Start gets a fresh one each
    // time, provided the coin's parent still exists.
    if (showsCoin_ && !myCoinObj && coinParent_) PlaceCoin();
}

}  // namespace tw
