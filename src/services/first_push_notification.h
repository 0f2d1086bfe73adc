#pragma once
// The reminder opt-in: asks once whether the player wants reminders. Yes cancels what is
// pending, picks new reminder texts and remembers the answer; both answers then reach the
// rate-me step, which only marks that it was reached.
#include "platform/scene/component.h"

namespace tw {

class FirstPushNotification : public Behaviour {
public:
    static inline FirstPushNotification* Inst = nullptr;

    // Queues the question unless it was asked before.
    void Offer();
    void Yes();
    void No();
    bool Asked() const;

    void Awake() override;
    void OnDestroy() override;
    static void Methods(MethodTable& m);

private:
    void RateMeStep();
};

}  // namespace tw
