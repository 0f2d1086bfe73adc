#pragma once
// What the character catalogue reads from, and tells, subsystems that live elsewhere: the
// roster (the arranged catalogue, common animators, wall-jump heights, the lockable pools), the
// sanctuary (food per age, habitats, incomes), the bound interface fields, the coin balance and
// analytics. The game installs one object that forwards to the live subsystems; until then
// (and in tests that install nothing) every call falls back to the defaults below, so the
// catalogue works on its own.
#include <string>
#include <utility>
#include <vector>

#include "progression/environments.h"

namespace tw {

struct GameSkin;

// The current character's food state, as the food bar and the level-up button show it.
struct FoodDisplay {
    int eaten = 0;
    int needed = 0;
    float progress = 0.0f;  // eaten / needed, or 1 when fully grown
    bool canLevelUp = false;
};

class ProgressionHooks {
public:
    virtual ~ProgressionHooks();

    // The roster's arranged catalogue (indexes are positions in it), or null while there is none.
    virtual std::vector<GameSkin>* Catalogue() { return nullptr; }
    // Food a character needs to grow from `age`; 0 means fully grown. Default: kDefaultFood.
    virtual int FoodRequiredForLevel(int age);
    // Whether the first habitat of that environment is full. Default: no.
    virtual bool IsHabitatFull(Environments environment);
    // The wall-jump height of a character of that age. Default: kDefaultWallJump.
    virtual float WallJumpHeight(int age);
    // The roster's common animation controller for an age. Default: "player".
    virtual std::string CommonAnimator(int age);
    // The coin balance. Default: the stored "Coins". SetCoins saves and refreshes the displays.
    virtual int Coins();
    virtual void SetCoins(int coins);

    // Publishes the current character's food state to the bound fields. Default: nothing.
    virtual void PublishFood(const FoodDisplay& display);
    // A character was collected (again or for the first time): raise the interface's
    // new-character switch. The stored "NewCharacter" flag is set by the catalogue itself.
    virtual void ShowNewCharacter();
    // Habitat incomes depend on who is owned. Default: nothing.
    virtual void RefreshIncomeAllRates();
    // A character became owned: take it out of the roster's still-lockable pools.
    virtual void RemoveCharacterFromUnlockables(int index);
    // On the next frame, refresh the character details panel for that catalogue index.
    virtual void RefreshCharacterDetails(int index);
    // An analytics event with text parameters. Default: written to the log.
    virtual void Analytics(const std::string& event, const std::vector<std::pair<std::string, std::string>>& params);

    // Fallbacks while the sanctuary and the roster are not there.
    static constexpr int kDefaultFood[3] = {10, 25, 0};
    static constexpr float kDefaultWallJump[3] = {1.0f, 1.25f, 1.5f};

    // The installed hooks, or the defaults. Install(nullptr) goes back to the defaults; the
    // installer keeps the object alive while installed.
    static ProgressionHooks& Current();
    static void Install(ProgressionHooks* hooks);
};

}  // namespace tw
