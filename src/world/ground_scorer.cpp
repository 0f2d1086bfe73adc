/*
 * Prepares a platform for play and takes it apart again. Start measures it, settles the coin and
 * hands the platform to a PlatformDistanceDeleter through its scorer field; Cleanup returns the
 * coin and destroys the platform. Prepare may run earlier on a copy made ahead, and Start then
 * finds the deleter already there and switches it on.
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
    if (auto* collider = GetComponentInChildren<Collider2D>()) xSize = collider->bounds().size().x;

    if (GameObject* placeholder = Coin.get()) {
        const int r = Random::Range(0, 100);
        // With a coinChance of 30, rolls 0 to 29 ask for the template; 0 lets no roll through. The
        // tw:: prefix is needed because the member Coin hides the class name.
        GameObject* tpl = r < coinChance ? tw::Coin::PlatformCoinTemplate() : nullptr;
        if (tpl) {
            Transform* spot = placeholder->transform();
            GameObject* coin = PoolManager::Get(tpl, spot->parent(), true);
            if (coin) {
                coin->transform()->SetLocalPosition(spot->localPosition());
                coin->transform()->SetLocalRotation(spot->localRotation());
                // The scale comes from the template, so neither the placeholder's scale nor one
                // left from earlier use of the pooled coin applies.
                coin->transform()->SetLocalScale(tpl->transform()->localScale());
                coin->SetActive(true);
                myCoinObj = coin;
                gameObject()->scene()->Destroy(placeholder);
            }
        } else {
            placeholder->SetActive(false);
        }
    }

    // A missing hook counts as no challenge. In a live challenge level the deleter is not added
    // here, and one from Prepare stays off.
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

void GroundScorer::Prepare() {
    if (GetComponent<PlatformDistanceDeleter>()) return;
    if (auto* deleter = gameObject()->AddComponent<PlatformDistanceDeleter>()) deleter->SetEnabled(false);
    // The coin taken for the placeholder goes beside it.
    if (GameObject* placeholder = Coin.get())
        if (Transform* beside = placeholder->transform()->parent())
            beside->ReserveChildren(beside->children().size() + 1);
}

void GroundScorer::Cleanup() {
    if (GameObject* coin = myCoinObj.get()) {
        // Detached first; as a child of the platform it would be destroyed along with it.
        coin->transform()->SetParent(nullptr);
        PoolManager::Recycle(coin);
    }
    myCoinObj = nullptr;
    Transform* parent = transform()->parent();
    gameObject()->scene()->Destroy(parent ? parent->gameObject() : gameObject());
}

}  // namespace tw
