#pragma once
// A reward panel (the newly won animal): its close button hides it, and when it was shown over
// the sanctuary the main menu comes back.
#include "platform/scene/component.h"

namespace tw {

class UIReward : public Behaviour {
public:
    static inline bool FromSanctuary = false;  // never set by the game itself

    void Close();
    static void Methods(MethodTable& m);
};

}  // namespace tw
