#pragma once
// The games service on the desktop: the local player is signed in at once, achievements and
// leaderboard scores are kept in the settings store (so they survive like the rest of the
// progress), and the game shows them in its own panel.
#include <string>
#include <string_view>
#include <vector>

namespace tw {

class LocalGamesService {
public:
    // Stored keys: the unlocked achievements ("+" list of identifiers) and, per leaderboard,
    // its best scores ("+" list, best first).
    static constexpr std::string_view kAchievementsKey = "GamesService_Achievements";
    static constexpr std::string_view kLeaderboardPrefix = "GamesService_Leaderboard_";
    static constexpr size_t kScoresKept = 10;

    static void Initialise();  // once per process; later calls change nothing
    static bool initialised();
    static void Authenticate();
    static bool authenticated();

    // An identifier is 1 to 64 letters, digits, '.', '_' or '-'. False (and nothing stored) for
    // any other, or before sign-in.
    static bool IsValidId(std::string_view id);
    static bool UnlockAchievement(std::string_view id);
    static bool IsUnlocked(std::string_view id);
    static std::vector<std::string> UnlockedAchievements();
    static bool ReportScore(std::string_view leaderboard, int score);
    static std::vector<int> Scores(std::string_view leaderboard);  // best first

    static void Reset();  // signed out, not initialised (tests)
};

}  // namespace tw
