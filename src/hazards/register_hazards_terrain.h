#pragma once

namespace tw {

// The falling and moving terrain: crystals, rocks, falling and tipping platforms, the boulder,
// the patroller, ropes, spinners, lines through points and the finish line.
void RegisterHazardsTerrainComponents();

}  // namespace tw
