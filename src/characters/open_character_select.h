#pragma once
// The button that opens the carousel from the main menu, for the second character of the pair
// (the runner).
#include "platform/scene/component.h"

namespace tw {

class OpenCharacterSelect : public Behaviour {
public:
    void ButtonPress();
    // Opens the carousel for the first (true) or second character of the pair.
    static void Open(bool changingFirstCharacter);
    static void Methods(MethodTable& m);
};

}  // namespace tw
