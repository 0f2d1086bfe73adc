/*
 * Keeps achievements and scores as '+'-joined text in Prefs; the only state in memory is two
 * flags. Initialise has to come before Authenticate, and Authenticate before anything is stored,
 * while reading works without either. Unlocking and reporting both read the stored list, change
 * it, write it back whole and save at once.
 */
#include "platform/services/local_games_service.h"

#include <algorithm>
#include <charconv>
#include <sstream>

#include "platform/base/log.h"
#include "platform/store/prefs.h"

namespace tw {

namespace {
bool initialised_ = false;
bool authenticated_ = false;

// Empty items are dropped, so a missing or empty setting gives an empty list and "a++b" gives a
// and b.
std::vector<std::string> SplitList(const std::string& text) {
    std::vector<std::string> out;
    std::stringstream in(text);
    std::string item;
    while (std::getline(in, item, '+'))
        if (!item.empty()) out.push_back(item);
    return out;
}

// Nothing is escaped. This works because IsValidId refuses '+' and scores are plain digits.
std::string JoinList(const std::vector<std::string>& items) {
    std::string out;
    for (const auto& i : items) out += (out.empty() ? "" : "+") + i;
    return out;
}

std::string BoardKey(std::string_view board) { return std::string(LocalGamesService::kLeaderboardPrefix) + std::string(board); }
}  // namespace

void LocalGamesService::Initialise() {
    if (initialised_) return;
    initialised_ = true;
    Debug::Log("Games service: local achievements and leaderboard ready");
}

bool LocalGamesService::initialised() { return initialised_; }

void LocalGamesService::Authenticate() {
    // Signing in before Initialise does nothing and reports nothing; the caller has to
    // authenticate again afterwards.
    if (!initialised_) return;
    authenticated_ = true;  // the desktop's local player needs no account
}

bool LocalGamesService::authenticated() { return authenticated_; }

bool LocalGamesService::IsValidId(std::string_view id) {
    if (id.empty() || id.size() > 64) return false;
    return std::all_of(id.begin(), id.end(), [](char c) {
        return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '.' || c == '_' ||
               c == '-';
    });
}

bool LocalGamesService::UnlockAchievement(std::string_view id) {
    if (!authenticated_ || !IsValidId(id)) return false;
    std::vector<std::string> unlocked = UnlockedAchievements();
    // Only a new identifier causes a write and a save.
    if (std::find(unlocked.begin(), unlocked.end(), id) == unlocked.end()) {
        unlocked.emplace_back(id);
        Prefs::SetString(kAchievementsKey, JoinList(unlocked));
        Prefs::Save();
    }
    return true;  // unlocking again reports success, as the service does
}

bool LocalGamesService::IsUnlocked(std::string_view id) {
    const auto unlocked = UnlockedAchievements();
    return std::find(unlocked.begin(), unlocked.end(), id) != unlocked.end();
}

std::vector<std::string> LocalGamesService::UnlockedAchievements() {
    std::vector<std::string> out;
    for (auto& id : SplitList(Prefs::GetString(kAchievementsKey)))
        if (IsValidId(id)) out.push_back(std::move(id));  // a damaged entry is skipped, the rest kept
    return out;
}

bool LocalGamesService::ReportScore(std::string_view leaderboard, int score) {
    if (!authenticated_ || !IsValidId(leaderboard) || score < 0) return false;
    std::vector<int> scores = Scores(leaderboard);
    scores.push_back(score);
    std::sort(scores.begin(), scores.end(), std::greater<>());
    // Scores returns at most ten, so at most eleven are sorted here and the lowest falls off. A
    // score too low to stay is still reported as a success, and equal scores each take a place.
    if (scores.size() > kScoresKept) scores.resize(kScoresKept);
    std::vector<std::string> text;
    for (int s : scores) text.push_back(std::to_string(s));
    Prefs::SetString(BoardKey(leaderboard), JoinList(text));
    Prefs::Save();
    return true;
}

std::vector<int> LocalGamesService::Scores(std::string_view leaderboard) {
    std::vector<int> out;
    for (const auto& item : SplitList(Prefs::GetString(BoardKey(leaderboard)))) {
        int value = 0;
        auto [end, ec] = std::from_chars(item.data(), item.data() + item.size(), value);
        // The whole item must be a number: "12x" parses as 12 but stops short of the end, and
        // "99999999999" overflows int and sets ec. Both are skipped.
        if (ec == std::errc() && end == item.data() + item.size() && value >= 0) out.push_back(value);
    }
    // The stored text may be out of order or too long, so the order and limit are applied on
    // reading as well.
    std::sort(out.begin(), out.end(), std::greater<>());
    if (out.size() > kScoresKept) out.resize(kScoresKept);
    return out;
}

// Clears only the two flags; stored achievements and scores stay in Prefs.
void LocalGamesService::Reset() {
    initialised_ = false;
    authenticated_ = false;
}

}  // namespace tw
