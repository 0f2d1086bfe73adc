/*
 * Shows one piece of art by the current character's food type and handles its pickup. OnEnable
 * re-arms the collider and picks the art; OnTriggerEnter2D feeds, tallies and hides it. Both ask
 * CurrentCharacter anew, so the one fed is whoever holds the turn at the pickup, even if the art
 * was chosen for another.
 */
#include "world/food.h"

#include "core/player_controller.h"
#include "core/player_object.h"
#include "platform/physics/collider2d.h"
#include "platform/render/particle_system.h"
#include "platform/scene/game_object.h"
#include "progression/game_skin.h"

namespace tw {

void Food::Fields(FieldVisitor& v) {
    Behaviour::Fields(v);
    v("artObjects", artObjects);
    v("pfx", pfx);
    v("collected", collected);
}

const GameSkin* Food::CurrentCharacter() {
    if (PlayerObject* current = PlayerObject::CurrentPlayer())
        if (const GameSkin* skin = current->CurrentSkin()) return skin;
    return PlayerController::instance ? PlayerController::instance->CurrentRunnerSkin() : nullptr;
}

void Food::OnEnable() {
    if (!m_col) m_col = GetComponent<Collider2D>();
    collected = false;
    if (m_col) m_col->SetEnabled(true);
    const GameSkin* skin = CurrentCharacter();
    // Without a character the steak art is shown. An index with no matching entry leaves all art
    // hidden.
    const int eats = static_cast<int>(skin ? skin->eats : Type::Steak);
    for (size_t i = 0; i < artObjects.size(); ++i)
        if (artObjects[i]) artObjects[i]->SetActive(static_cast<int>(i) == eats);
}

void Food::OnTriggerEnter2D(Collider2D& other) {
    if (collected || other.gameObject()->layer() != Layers::NameToLayer("Player")) return;
    collected = true;
    if (m_col) m_col->SetEnabled(false);
    const GameSkin* skin = CurrentCharacter();
    if (skin) skin->SetFoodEaten(skin->FoodEaten() + 1);
    if (PlayerController* roster = PlayerController::instance) roster->foodCollectedThisRound += kRoundTallyPerFood;
    if (skin) {
        // pfx may be shorter than the list of food types or have unset entries; then no effect
        // plays.
        const auto eats = static_cast<size_t>(skin->eats);
        if (eats < pfx.size() && pfx[eats]) pfx[eats]->Play();
    }
    for (const auto& art : artObjects)
        if (art) art->SetActive(false);
}

}  // namespace tw
