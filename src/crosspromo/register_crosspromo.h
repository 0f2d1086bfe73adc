#pragma once

namespace tw {

// The cross-promotion components, the harness's "crosspromo" state, and the bundle cache in the
// data folder.
void RegisterCrossPromoComponents();

}  // namespace tw
