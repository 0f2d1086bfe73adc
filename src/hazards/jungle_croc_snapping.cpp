/*
 * Offers a crocodile's bite to animation events and notifiers through operations registered by
 * name.
 */
#include "hazards/jungle_croc_snapping.h"

#include "core/player_controller.h"
#include "platform/anim/animator.h"
#include "platform/audio/audio.h"

namespace tw {

void JungleCrocSnapping::Fields(FieldVisitor& v) {
    Behaviour::Fields(v);
    v("IsOpen", IsOpen);
    v("anim", anim);
}

void JungleCrocSnapping::Methods(MethodTable& m) {
    m.Add("SetOpen", &JungleCrocSnapping::SetOpen);
    m.Add("PlayAnim", &JungleCrocSnapping::PlayAnim);
    m.Add("SetTrigger", &JungleCrocSnapping::SetTrigger);
    m.Add("Die", &JungleCrocSnapping::Die);
}

void JungleCrocSnapping::Awake() {
    if (!anim) anim = GetComponent<Animator>();
}

// Only 1 means open, so 0 or any other number shuts the jaws.
void JungleCrocSnapping::SetOpen(int val) { IsOpen = val == 1; }

void JungleCrocSnapping::PlayAnim(std::string _anim) {
    // The animator can still be null if neither the editor nor Awake supplied one.
    if (!anim) return;
    // A crocodile lying flat with its jaws shut does not bite.
    if (anim->GetCurrentAnimatorStateInfo(0).IsName(FlatCloseState)) return;
    anim->Play(_anim);
}

void JungleCrocSnapping::SetTrigger(std::string _trigger) {
    if (anim) anim->SetTrigger(_trigger);
}

void JungleCrocSnapping::Die() {
    // The kill needs a live controller instance, but the attack sound plays either way.
    if (PlayerController::instance) PlayerController::instance->KillBothPlayers("Killed By Croc");
    Audio::Play("Enemy_Croc_Attack");
}

}  // namespace tw
