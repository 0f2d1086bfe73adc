/*
 * Registers the end-of-round components by name and adds a harness provider that reports the
 * screen as JSON. The provider looks up the live instances on each call, so none need exist at
 * registration.
 */
#include "endofround/register_endofround.h"

#include "endofround/end_of_round.h"
#include "endofround/jackpot.h"
#include "endofround/jackpot_bonus.h"
#include "endofround/jackpot_button.h"
#include "platform/automation/harness.h"
#include "platform/scene/component_type.h"

namespace tw {

namespace {

void EndOfRoundState(nlohmann::ordered_json& state) {
    const EndOfRound* eor = EndOfRound::instance;
    // With no screen alive the "eor" key is not written at all, which differs from a closed screen
    // reporting "open" as false.
    if (!eor) return;
    nlohmann::ordered_json out;
    out["open"] = eor->opened();
    out["revealed"] = eor->revealed();
    out["distance"] = eor->distance;
    out["coins"] = eor->RoundCoins();
    out["total"] = eor->Coins();
    out["jackpot"] = eor->turnsUntilJackpot;
    // Equality counts: 100 coins against a price of 100 is affordable.
    out["affordable"] = eor->Coins() >= eor->unlockCost();
    out["price"] = eor->unlockCost();
    out["doubled"] = eor->coinsDoubled;
    out["wheel"] = eor->jackPotPanel && eor->jackPotPanel->activeSelf();
    // The "bonus" entry is left out when there is no animal.
    if (const JackpotBonus* bonus = JackpotBonus::instance) {
        out["bonus"] = {{"offered", bonus->Offered()}, {"coins", bonus->coinsToAdd}};
    }
    state["eor"] = std::move(out);
}

}  // namespace

void RegisterEndOfRoundComponents() {
    auto& registry = ComponentRegistry::Get();
    registry.Register<EndOfRound>("EndOfRound");
    registry.Register<Jackpot>("Jackpot");
    registry.Register<JackpotButton>("JackpotButton");
    registry.Register<JackpotBonus>("JackpotBonus");
    Harness::AddStateProvider("eor", EndOfRoundState);
}

}  // namespace tw
