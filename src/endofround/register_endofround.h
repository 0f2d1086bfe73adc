#pragma once

namespace tw {

// The end-of-round screen, the jackpot and the free-coins animal, and the harness's "eor" state.
void RegisterEndOfRoundComponents();

}  // namespace tw
