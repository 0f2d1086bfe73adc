#pragma once
// Relays the FTUE panels' buttons and animation events to the first-time manager and the main menu.
#include "platform/scene/component.h"

namespace tw {

class UIFTUENotifier : public Behaviour {
public:
    void EnteredSanctuary();
    void ShowPanel3();
    void FinishPanel3();  // then closes the layer
    void BitBoxPressed();
    void FirstCharacterUnlocked();
    void CloseFTUEPanel();
    void RefreshMainMenu();
    void FinishPanel4();  // the rescue the tutorial held back

    static void Methods(MethodTable& m);
};

}  // namespace tw
