/*
 * Passes the catalogue's requests to the singletons that hold the live answers during a round.
 * Each call looks its target up afresh and keeps no pointer, so the shared object can be installed
 * before those singletons exist. When the target is absent, the value queries, the coin balance
 * and analytics use the base class, whereas the refresh, show and remove calls do nothing.
 */
#include "core/roster_progression_hooks.h"

#include "core/game_controller.h"
#include "core/player_controller.h"
#include "core/round_hooks.h"

namespace tw {

// Hands out the roster's own vector, so changes made through the pointer change the roster. It
// must not be kept beyond the controller's life.
std::vector<GameSkin>* RosterProgressionHooks::Catalogue() {
    return PlayerController::instance ? &PlayerController::instance->skinInfo : nullptr;
}

int RosterProgressionHooks::FoodRequiredForLevel(int age) {
    // A negative amount means the sanctuary has no answer for this age and the default applies; 0
    // is a valid answer.
    if (const SanctuaryHook* s = SanctuaryHook::instance)
        if (int food = s->FoodRequiredForAge(age); food >= 0) return food;
    return ProgressionHooks::FoodRequiredForLevel(age);
}

bool RosterProgressionHooks::IsHabitatFull(Environments environment) {
    if (const SanctuaryHook* s = SanctuaryHook::instance) return s->IsHabitatFull(environment);
    return ProgressionHooks::IsHabitatFull(environment);
}

float RosterProgressionHooks::WallJumpHeight(int age) {
    if (auto* roster = PlayerController::instance) {
        const auto& heights = roster->wallJumpHeightsPerAge;
        // The age is an index from 0: with four heights, ages 0 to 3 are answered here, while -1
        // and 4 get the default.
        if (age >= 0 && age < static_cast<int>(heights.size())) return heights[static_cast<size_t>(age)];
    }
    return ProgressionHooks::WallJumpHeight(age);
}

std::string RosterProgressionHooks::CommonAnimator(int age) {
    if (auto* roster = PlayerController::instance) {
        const auto& animators = roster->commonLevelAnimators;
        // An empty entry counts as not set and also leads to the default.
        if (age >= 0 && age < static_cast<int>(animators.size()) && !animators[static_cast<size_t>(age)].empty())
            return animators[static_cast<size_t>(age)];
    }
    return ProgressionHooks::CommonAnimator(age);
}

int RosterProgressionHooks::Coins() {
    return GameController::instance ? GameController::instance->CoinParam() : ProgressionHooks::Coins();
}

void RosterProgressionHooks::SetCoins(int coins) {
    // Chooses the same place as Coins, so a balance written here is the one read back.
    if (GameController::instance)
        GameController::instance->SetCoinParam(coins);
    else
        ProgressionHooks::SetCoins(coins);
}

void RosterProgressionHooks::RefreshIncomeAllRates() {
    if (SanctuaryHook::instance) SanctuaryHook::instance->RefreshIncomeAllRates();
}

void RosterProgressionHooks::ShowNewCharacter() {
    if (CharacterDetailsHook::instance) CharacterDetailsHook::instance->ShowNewCharacter();
}

void RosterProgressionHooks::RefreshCharacterDetails(int index) {
    if (CharacterDetailsHook::instance) CharacterDetailsHook::instance->RefreshDetails(index);
}

void RosterProgressionHooks::RemoveCharacterFromUnlockables(int index) {
    if (PlayerController::instance) PlayerController::instance->RemoveCharacterFromUnlockables(index);
}

void RosterProgressionHooks::Analytics(const std::string& event,
                                       const std::vector<std::pair<std::string, std::string>>& params) {
    if (!AnalyticsHook::instance) {
        ProgressionHooks::Analytics(event, params);
        return;
    }
    // Made an object from the start, because a default json value is null and an event without
    // parameters would send that. If a key is repeated, the last value stays.
    nlohmann::ordered_json json = nlohmann::ordered_json::object();
    for (const auto& [key, value] : params) json[key] = value;
    AnalyticsHook::instance->Event(event, json);
}

RosterProgressionHooks& RosterProgressionHooks::Shared() {
    // Built on the first call and kept until the program ends, so the installed reference stays
    // valid.
    static RosterProgressionHooks hooks;
    return hooks;
}

}  // namespace tw
