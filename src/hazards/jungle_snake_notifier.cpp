/*
 * Starts the linked snake's animation when a collider on the configured layer enters.
 */
#include "hazards/jungle_snake_notifier.h"

#include "hazards/jungle_snake.h"
#include "platform/base/log.h"
#include "platform/physics/collider2d.h"
#include "platform/scene/game_object.h"
#include "platform/scene/layers.h"

namespace tw {

void JungleSnakeNotifier::Fields(FieldVisitor& v) {
    Behaviour::Fields(v);
    v("jungleSnake", jungleSnake);
    v("animToPlay", animToPlay);
    v("layer", layer);
}

void JungleSnakeNotifier::Methods(MethodTable& m) { m.Add("Die", &JungleSnakeNotifier::Die); }

void JungleSnakeNotifier::Awake() {
    if (!jungleSnake) jungleSnake = GetComponentInParent<JungleSnake>(true);
    // A missing snake is reported once here, after the parent search, and later entries are
    // ignored.
    if (!jungleSnake)
        Debug::LogWarning("JungleSnake script not set on notifier '" + gameObject()->name() + "', animation won't play");
}

void JungleSnakeNotifier::OnTriggerEnter2D(Collider2D& other) {
    // The layer is compared by name, so the text in the field has to match the layer's name
    // exactly.
    if (!jungleSnake || Layers::LayerToName(other.gameObject()->layer()) != layer) return;
    jungleSnake->PlayAnim(animToPlay);
}

}  // namespace tw
