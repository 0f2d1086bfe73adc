#pragma once
// Developer buttons and keys: F3 opens and closes the overlay with the frame rates and the log;
// its buttons add coins, or food to the character being played.
#include "platform/scene/component.h"

namespace tw {

class DebugButton : public Behaviour {
public:
    static constexpr const char* kOverlayKey = "F3";

    void AddCoins(int amount);
    void AddExp(int amount);
    void ToggleOverlay();

    void Update() override;
    static void Methods(MethodTable& m);
};

}  // namespace tw
