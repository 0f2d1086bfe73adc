#pragma once
// Until the sanctuary's play button and the end-of-round panel exist, this puts the game straight
// into a savannah run once the round controller has started (in the sanctuary, as it does), and
// replays on a tap (or, without the interface, the back key) once the round has ended.
#include "platform/scene/component.h"
#include "progression/environments.h"

namespace tw {

class RunStarter : public Behaviour {
public:
    Environments environment = Environments::SAVANNAH;

    void Fields(FieldVisitor& v) override;
    void Update() override;

private:
    bool loaded_ = false;
};

}  // namespace tw
