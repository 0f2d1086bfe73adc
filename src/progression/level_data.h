#pragma once
// One row of the player-level table (data/levels.csv). Only the experience requirement takes
// part in any computation; the rope tuning is carried per level for the round to read.

namespace tw {

struct LevelData {
    float ropeLen = 0.0f;
    float maxPullSpeed = 0.0f;
    int expRequiredForLevel = 0;
};

}  // namespace tw
