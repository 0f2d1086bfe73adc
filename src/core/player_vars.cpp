/*
 * Shares one component's jump and surface settings with the player bodies. Awake claims the static
 * instance, Start copies the claimant's numbers into bodyTuning, and OnDestroy gives the claim up.
 */
#include "core/player_vars.h"

namespace tw {

void PlayerVars::Fields(FieldVisitor& v) {
    Behaviour::Fields(v);
    v("gravityModifier", gravityModifier);
    v("playerMass", playerMass);
    v("jumpCurve", jumpCurve);
    v("jumpSpeed", jumpSpeed);
    v("JumpTime", JumpTime);
    v("releaseDropSpeed", releaseDropSpeed);
    v("waterFallingSpeed", waterFallingSpeed);
    v("waterPullingSpeed", waterPullingSpeed);
    v("waterDeathTime", waterDeathTime);
    v("vineFallingSpeed", vineFallingSpeed);
    v("quickSandFallingSpeed", quickSandFallingSpeed);
    v("quickSandPullSpeed", quickSandPullSpeed);
}

void PlayerVars::Awake() {
    // The first component to wake keeps the slot; a duplicate leaves it alone.
    if (!instance) instance = this;
}

void PlayerVars::OnDestroy() {
    // Destroying a duplicate must not clear the slot its rival holds.
    if (instance == this) instance = nullptr;
}

void PlayerVars::Start() {
    // Without this check a duplicate could overwrite the shared tuning. The copy is made once, so
    // later field changes do not reach bodyTuning.
    if (instance != this) return;
    bodyTuning.gravityModifier = gravityModifier;
    bodyTuning.JumpTime = JumpTime;
    bodyTuning.playerMass = playerMass;
    bodyTuning.releaseDropSpeed = releaseDropSpeed;
    bodyTuning.waterFallingSpeed = waterFallingSpeed;
    bodyTuning.waterPullingSpeed = waterPullingSpeed;
    bodyTuning.vineFallingSpeed = vineFallingSpeed;
    bodyTuning.quickSandFallingSpeed = quickSandFallingSpeed;
    bodyTuning.quickSandPullSpeed = quickSandPullSpeed;
}

}  // namespace tw
