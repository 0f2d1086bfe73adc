#pragma once
// The pause panel's buttons: carry on, start the run again, or give up the run and go back to the
// sanctuary.
#include "platform/scene/component.h"

namespace tw {

class UIPause : public Behaviour {
public:
    static void Methods(MethodTable& m);
    void Continue();
    void Quit();
    void Restart();
};

}  // namespace tw
