#pragma once
// The jackpot wheel's table of coin multipliers, and the draw the end-of-round spin makes from
// it. One live table; a second one removes itself.
#include <vector>

#include "endofround/jack_pot_vars.h"
#include "platform/scene/component.h"

namespace tw {

class Jackpot : public Behaviour {
public:
    static inline Jackpot* instance = nullptr;

    std::vector<JackPotVars> jackpotMultiples;  // in draw order

    // A multiplier drawn from the live table (1 when there is none).
    static float JackPot();
    // The multiplier of the first row whose threshold is above the roll (0..99); 1 when none is.
    static float MultiplierForRoll(const std::vector<JackPotVars>& table, int roll);

    void Awake() override;
    void OnDestroy() override;
    void Fields(FieldVisitor& v) override;
    static void Methods(MethodTable& m);

private:
    float Draw() { return JackPot(); }
};

}  // namespace tw
