#pragma once

namespace tw {

// Obstacle spawning, pickups, coin paths, scored platforms and the tutorial zones.
void RegisterWorldPickupsComponents();

}  // namespace tw
