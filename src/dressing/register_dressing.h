#pragma once

namespace tw {

// Registers the liquid pools, the backdrop and sky components by their content names, paints
// the pools' textures and publishes the backdrop's field of the harness "state" answer. Safe to
// call more than once.
void RegisterDressingComponents();

}  // namespace tw
