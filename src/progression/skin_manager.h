#pragma once
// The keeper of the owned-character list and the one way a character is unlocked (rescues, the
// end-of-round draw, challenge rewards, the start-up grants). The list lives in the settings
// store under "Players" as a "+" list, written only by SavePurchases.
//
// The game names three characters in code; they are catalogue names of real records:
//   kAlwaysOwned     owned from the first load that finds a non-empty list
//   kFirstCoinUnlock the first character bought with coins at the end of a round
//   kChallengeReward the reward of a challenge level that names none
#include <string>
#include <string_view>
#include <vector>

#include "platform/scene/component.h"
#include "progression/game_skin.h"

namespace tw {

class SkinManager : public Behaviour {
public:
    static constexpr const char* kAlwaysOwned = "Donny";
    static constexpr const char* kFirstCoinUnlock = "Suki";
    static constexpr const char* kChallengeReward = "Christmas Elves";

    static inline SkinManager* instance = nullptr;
    static inline std::vector<std::string> unlockedCharacters;
    static inline bool hasLoaded = false;

    // A second manager removes itself; the first loads the owned list (once per process).
    void Awake() override;
    void OnDestroy() override;

    // Unlocks the character (always: sends "character_collected", stores it as owned, raises
    // the new-character flag, refreshes incomes). True when its name was newly added to the list.
    static bool UnlockChar(const GameSkin& skin);
    // Unlocks every catalogue entry named exactly so; newly owned ones leave the lockable pools.
    static void UnlockChar(std::string_view name);
    // Writes the owned list to "Players" and flushes the store.
    static void SavePurchases();

    // Reads "Players" into the list unless done already in this process (see Awake).
    static void LoadOwnedList();
    // Forgets the list and the loaded mark: a fresh profile (tests, a cleared save).
    static void Forget();
};

}  // namespace tw
