/*
 * Turns any collider's entry into a bite or a close trigger, depending on the crocodile's IsOpen
 * at that moment.
 */
#include "hazards/jungle_croc_snapping_notifier.h"

#include "hazards/jungle_croc_snapping.h"
#include "platform/scene/game_object.h"

namespace tw {

void JungleCrocSnappingNotifier::Fields(FieldVisitor& v) {
    Behaviour::Fields(v);
    v("jungleCrocSnapping", jungleCrocSnapping);
    v("animToPlay", animToPlay);
}

void JungleCrocSnappingNotifier::Awake() {
    // A crocodile set in the editor wins. The parent search includes inactive objects.
    if (!jungleCrocSnapping) jungleCrocSnapping = GetComponentInParent<JungleCrocSnapping>(true);
}

void JungleCrocSnappingNotifier::OnTriggerEnter2D(Collider2D&) {
    JungleCrocSnapping* croc = jungleCrocSnapping.get();
    if (!croc) return;
    if (croc->IsOpen)
        croc->PlayAnim(animToPlay);
    else
        croc->SetTrigger(CloseTrigger);
}

}  // namespace tw
