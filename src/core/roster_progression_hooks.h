#pragma once
// The catalogue's view of the round: the roster's arranged catalogue, the sanctuary's food table
// and habitat room, wall-jump heights and
// common animators, the round controller's coin balance, the roster's lockable pools, and
// analytics and habitat incomes through the round's hooks. Whatever is absent falls back to the
// catalogue's own defaults. The game installs it with ProgressionHooks::Install.
#include "progression/progression_hooks.h"

namespace tw {

class RosterProgressionHooks : public ProgressionHooks {
public:
    std::vector<GameSkin>* Catalogue() override;
    int FoodRequiredForLevel(int age) override;
    bool IsHabitatFull(Environments environment) override;
    float WallJumpHeight(int age) override;
    std::string CommonAnimator(int age) override;
    int Coins() override;
    void SetCoins(int coins) override;
    void RefreshIncomeAllRates() override;
    void RemoveCharacterFromUnlockables(int index) override;
    void ShowNewCharacter() override;
    void RefreshCharacterDetails(int index) override;
    void Analytics(const std::string& event, const std::vector<std::pair<std::string, std::string>>& params) override;

    // One shared instance for the game to install.
    static RosterProgressionHooks& Shared();
};

}  // namespace tw
