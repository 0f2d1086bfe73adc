#pragma once

namespace tw {
// The ghost of the best run and its settings switch; the harness's state.ghost.
void RegisterGhostComponents();
}  // namespace tw
