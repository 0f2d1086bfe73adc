#pragma once
// One row of the jackpot wheel's table: a coin multiplier and the cumulative threshold a roll
// from 0 to 99 must stay below to land on it.
#include "platform/scene/fields.h"

namespace tw {

struct JackPotVars {
    float jackPotMultiplier = 1.0f;
    float jackPotChance = 0.0f;

    void Fields(FieldVisitor& v) {
        v("jackPotMultiplier", jackPotMultiplier);
        v("jackPotChance", jackPotChance);
    }
};

}  // namespace tw
