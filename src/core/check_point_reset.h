#pragma once
// A button that forgets the stored checkpoint.
#include "platform/scene/component.h"

namespace tw {

class CheckPointReset : public Behaviour {
public:
    static void Methods(MethodTable& m);
    void ResetCheckpoints();
};

}  // namespace tw
