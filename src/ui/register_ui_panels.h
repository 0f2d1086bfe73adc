#pragma once

namespace tw {

// Registers the panels, navigation and popup components by their content names, and adds the
// harness "state" parts "panels", "history" and "popup". Safe to call more than once.
void RegisterUiPanelsComponents();

}  // namespace tw
