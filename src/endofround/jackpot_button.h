#pragma once
// The jackpot wheel's button on the end-of-round screen: it opens the wheel there.
#include "platform/scene/component.h"

namespace tw {

class JackpotButton : public Behaviour {
public:
    void Trigger();
    static void Methods(MethodTable& m);
};

}  // namespace tw
