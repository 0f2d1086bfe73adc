/*
 * Starts a linked crystal by enabling its component when something enters the trigger, then
 * disables itself; with no active crystal it stays armed.
 */
#include "hazards/crystal_notifier.h"

#include "hazards/falling_crystal.h"

namespace tw {

void CrystalNotifier::Fields(FieldVisitor& v) {
    Behaviour::Fields(v);
    v("fallingCrystal", fallingCrystal);
}

void CrystalNotifier::OnTriggerEnter2D(Collider2D&) {
    FallingCrystal* crystal = fallingCrystal.get();
    if (!crystal || !crystal->gameObject()->activeInHierarchy()) return;
    crystal->SetEnabled(true);
    SetEnabled(false);
}

}  // namespace tw
