/*
 * Draws a coin multiplier by rolling 0 to 99 and walking the live component's table in order.
 * Awake claims the shared instance that the static draw reads, and OnDestroy releases it.
 */
#include "endofround/jackpot.h"

#include "platform/base/log.h"
#include "platform/base/random.h"
#include "platform/scene/game_object.h"
#include "platform/scene/scene.h"

namespace tw {

void Jackpot::Fields(FieldVisitor& v) {
    Behaviour::Fields(v);
    v("jackpotMultiples", jackpotMultiples);
}

void Jackpot::Methods(MethodTable& m) { m.Add("JackPot", &Jackpot::Draw); }

void Jackpot::Awake() {
    if (instance && instance != this) {
        Debug::LogWarning("A second Jackpot on '" + gameObject()->name() + "' removes itself");
        gameObject()->scene()->Destroy(this);
        return;
    }
    instance = this;
}

void Jackpot::OnDestroy() {
    if (instance == this) instance = nullptr;
}

// Thresholds are cumulative and must rise down the table: with 50, 80 and 100, a roll of 50 fails
// the first row (50 < 50) and takes the second.
float Jackpot::MultiplierForRoll(const std::vector<JackPotVars>& table, int roll) {
    for (const JackPotVars& row : table)
        if (static_cast<float>(roll) < row.jackPotChance) return row.jackPotMultiplier;
    return 1.0f;
}

float Jackpot::JackPot() {
    const int roll = Random::Range(0, 100);
    return instance ? MultiplierForRoll(instance->jackpotMultiples, roll) : 1.0f;
}

}  // namespace tw
