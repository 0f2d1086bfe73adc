#pragma once
// The habitat-upgrade popup (layout Upgrade): the habitat in view at its level and the next, with
// the animals it holds and the coins it keeps at each; its confirm buys the upgrade through the
// main menu.
#include "platform/scene/component.h"

namespace tw {

class PopupUpgrade : public Behaviour {
public:
    void ButtonPress();

    void OnEnable() override;
    static void Methods(MethodTable& m);
};

}  // namespace tw
