/*
 * Supplies the fallback behaviour of the hooks and holds the pointer that decides who answers.
 * Callers go through Current(), which returns the installed object or a shared default one, so a
 * subclass overrides only what it can serve.
 */
#include "progression/progression_hooks.h"

#include "platform/base/log.h"
#include "util/stored_keys.h"

namespace tw {

namespace {
ProgressionHooks* installed = nullptr;
}

ProgressionHooks::~ProgressionHooks() {
    // Destroying the installed object returns callers to the defaults, while destroying one
    // already replaced leaves its successor in place.
    if (installed == this) installed = nullptr;
}

int ProgressionHooks::FoodRequiredForLevel(int age) {
    // Ages outside 0..2 ask for 0, the same answer as fully grown.
    return age >= 0 && age < 3 ? kDefaultFood[age] : 0;
}

bool ProgressionHooks::IsHabitatFull(Environments) { return false; }

float ProgressionHooks::WallJumpHeight(int age) {
    // Out-of-range ages use the nearest end: -1 gives 1.0 and 5 gives 1.5.
    return kDefaultWallJump[age < 0 ? 0 : age > 2 ? 2 : age];
}

std::string ProgressionHooks::CommonAnimator(int) { return "player"; }

int ProgressionHooks::Coins() { return StoredKeys::ReadInt(StoredKeys::Coins); }

void ProgressionHooks::SetCoins(int coins) { StoredKeys::WriteInt(StoredKeys::Coins, coins); }

void ProgressionHooks::PublishFood(const FoodDisplay&) {}
void ProgressionHooks::ShowNewCharacter() {}
void ProgressionHooks::RefreshIncomeAllRates() {}
void ProgressionHooks::RemoveCharacterFromUnlockables(int) {}
void ProgressionHooks::RefreshCharacterDetails(int) {}

void ProgressionHooks::Analytics(const std::string& event,
                                 const std::vector<std::pair<std::string, std::string>>& params) {
    std::string line = "analytics " + event;
    for (const auto& [k, v] : params) line += " " + k + "=" + v;
    Debug::Log(line);
}

ProgressionHooks& ProgressionHooks::Current() {
    static ProgressionHooks defaults;
    return installed ? *installed : defaults;
}

void ProgressionHooks::Install(ProgressionHooks* hooks) { installed = hooks; }

}  // namespace tw
