#pragma once
// Kills the player a set time after its event (a trigger entered, the object shown, ...) fired.
// It watches the relay's once-off flag, so its events must be once-off to arm it.
#include "util/on_event.h"
#include "util/timer.h"

namespace tw {

class KillPlayerAfterTimer : public OnEvent {
public:
    Timer timer;

    void Fields(FieldVisitor& v) override;
    void Awake() override;
    void OnDisable() override;
    void FixedUpdate() override;  // it moves (or times) what can kill: in steps, at any frame rate
};

}  // namespace tw
