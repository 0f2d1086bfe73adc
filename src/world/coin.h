#pragma once
// A coin on the course. Collected when a player body enters its trigger: every pickup adds its
// value to the balance twice (two separate additions). Pooled copies reset on each activation.
#include "platform/scene/component.h"
#include "platform/scene/ref.h"

namespace tw {

class Collider2D;
class ParticleSystem;

class Coin : public Behaviour {
public:
    static constexpr int kMoneyBagCoins = 15;

    // Editor data.
    int coinValue = 1;
    Ref<ParticleSystem> PopupPFX;  // may be empty
    // Art dressing: the coin's art turns about its vertical axis at this many degrees a second.
    Ref<Transform> spinArt;
    float spinSpeed = 0.0f;

    // Run-time state.
    bool collected = false;
    Ref<Collider2D> m_col;

    void Fields(FieldVisitor& v) override;

    void OnEnable() override;
    void Update() override;
    void OnTriggerEnter2D(Collider2D& other) override;
    void OnTriggerStay2D(Collider2D& other) override;

    // For every descendant of parentObj (not parentObj itself): enables or disables its
    // renderers and plays or stops its particle systems.
    static void SetMeshRenderers(GameObject* parentObj, bool state);

    // The template named by GameController::PlatformCoin (platform and coin-path coins), or null
    // with one warning while there is none.
    static GameObject* PlatformCoinTemplate();

private:
    void Collect(Collider2D& other, int perStep, bool disableCollider);
};

}  // namespace tw
