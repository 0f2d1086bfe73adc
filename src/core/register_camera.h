#pragma once

namespace tw {

// Registers the run camera, its shake presets and flash, and the moving-platform and death-burst
// helpers of the round by their content names, and adds the camera to the harness "state"
// answer. Safe to call more than once.
void RegisterCameraComponents();

}  // namespace tw
