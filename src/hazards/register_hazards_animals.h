#pragma once

namespace tw {

// The enemy animals: jumping enemies, crocodiles, snakes, fish, dragons, spiders, kill timers.
void RegisterHazardsAnimalsComponents();

}  // namespace tw
