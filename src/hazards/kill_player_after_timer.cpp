/*
 * Does nothing until the inherited hasplayed flag is set, then advances the timer by each fixed
 * step and kills both players when it reports true.
 */
#include "hazards/kill_player_after_timer.h"

#include "core/player_controller.h"
#include "platform/base/log.h"
#include "platform/scene/game_object.h"
#include "platform/scene/time.h"

namespace tw {

void KillPlayerAfterTimer::Fields(FieldVisitor& v) {
    OnEvent::Fields(v);
    v("timer", timer);
}

void KillPlayerAfterTimer::Awake() {
    if (!onceOff)
        Debug::LogWarning("KillPlayerAfterTimer on '" + gameObject()->name() +
                          "' is not once-off: its event never arms the timer");
    OnEvent::Awake();
}

void KillPlayerAfterTimer::OnDisable() {
    OnEvent::OnDisable();
    // A copy reused from the pool waits its full time again.
    timer.hasStarted = false;
    timer.currentTime = timer.setTime;
}

void KillPlayerAfterTimer::FixedUpdate() {
    if (!hasplayed) return;
    // The timer is advanced first, so it keeps counting even when there is no PlayerController
    // instance, and the kill is then skipped.
    if (timer.Update(Time::deltaTime) && PlayerController::instance)
        PlayerController::instance->KillBothPlayers("Time death from " + gameObject()->name());
}

}  // namespace tw
