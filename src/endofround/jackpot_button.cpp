/*
 * Forwards the button's named Trigger to the live end-of-round screen, if there is one.
 */
#include "endofround/jackpot_button.h"

#include "endofround/end_of_round.h"

namespace tw {

void JackpotButton::Methods(MethodTable& m) { m.Add("Trigger", &JackpotButton::Trigger); }

void JackpotButton::Trigger() {
    if (EndOfRound* eor = EndOfRound::instance) eor->JackpotbuttonPress();
}

}  // namespace tw
