#pragma once
// The pause panel's two buttons: carry on, or give up the run and go back to the sanctuary.
#include "platform/scene/component.h"

namespace tw {

class UIPause : public Behaviour {
public:
    static void Methods(MethodTable& m);
    void Continue();
    void Quit();
};

}  // namespace tw
