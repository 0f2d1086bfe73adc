#pragma once

namespace tw {

// Registers the round core's components by their content names and publishes the round's fields
// of the harness "state" answer. Safe to call more than once.
void RegisterCoreComponents();

}  // namespace tw
