/*
 * Passes a player's entry into the trigger on to the linked rock, a link the rock itself sets in
 * ResetObject.
 */
#include "hazards/falling_rock_notifier.h"

#include "hazards/falling_rock.h"
#include "platform/physics/collider2d.h"
#include "platform/scene/layers.h"

namespace tw {

void FallingRockNotifier::Fields(FieldVisitor& v) {
    Behaviour::Fields(v);
    v("fallingRock", fallingRock);
}

void FallingRockNotifier::SetFallingRock(FallingRock* _rock) { fallingRock = _rock; }

void FallingRockNotifier::OnTriggerEnter2D(Collider2D& other) {
    FallingRock* rock = fallingRock.get();
    // The link may be null, since a rock being reset clears it on its old notifier.
    if (!rock || other.gameObject()->layer() != Layers::NameToLayer("Player")) return;
    rock->SetStateActive();
}

}  // namespace tw
