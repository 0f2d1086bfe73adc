#pragma once

namespace tw {

// The in-round display: GameUIController, RescueBar, ShowWarning, UICurrency, CoinAnimation.
void RegisterHudComponents();

}  // namespace tw
