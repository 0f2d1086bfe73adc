#pragma once

namespace tw {

// The first-time experience: UIFTUEManager, UIFTUENotifier; the "ftue" part of the harness state.
void RegisterFtueComponents();

}  // namespace tw
