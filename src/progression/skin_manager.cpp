/*
 * Keeps the names of owned characters in one process-wide list, loaded from and saved as a single
 * joined string. Unlocking appends to the list in memory; the joined string is written only when
 * SavePurchases runs. The list and its loaded mark are static, so they outlive the manager
 * component whose Awake triggered the load.
 */
#include "progression/skin_manager.h"

#include <algorithm>

#include "platform/scene/game_object.h"
#include "platform/scene/scene.h"
#include "platform/store/prefs.h"
#include "progression/progression_hooks.h"
#include "util/stored_keys.h"

namespace tw {

namespace {
// The result is a view into the argument's characters, so it must not outlive them; text made only
// of blanks gives an empty view.
std::string_view Trim(std::string_view s) {
    size_t b = s.find_first_not_of(" \t\r\n"), e = s.find_last_not_of(" \t\r\n");
    return b == std::string_view::npos ? std::string_view() : s.substr(b, e - b + 1);
}
bool Owned(std::string_view name) {
    name = Trim(name);
    return std::any_of(SkinManager::unlockedCharacters.begin(), SkinManager::unlockedCharacters.end(),
                       [&](const std::string& n) { return Trim(n) == name; });
}
}  // namespace

void SkinManager::Awake() {
    if (instance && instance != this) {
        gameObject()->scene()->Destroy(this);
        return;
    }
    instance = this;
    LoadOwnedList();
}

void SkinManager::OnDestroy() {
    // A duplicate manager that removes itself also comes through here and must not clear the
    // pointer to the first one.
    if (instance == this) instance = nullptr;
}

bool SkinManager::UnlockChar(const GameSkin& skin) {
    auto& hooks = ProgressionHooks::Current();
    hooks.Analytics("character_collected", {{"name", skin.name},
                                            {"rarity", std::string(StoredKeys::MemberName(skin.rarity))},
                                            {"habitat", std::string(StoredKeys::MemberName(skin.environmentFoundIn))}});
    skin.SetIsUnlocked(true);
    StoredKeys::WriteFlag(StoredKeys::NewCharacter, true);
    hooks.ShowNewCharacter();
    hooks.RefreshIncomeAllRates();
    // Guards only the append, which keeps the list free of duplicates; the steps above have
    // already run for an owned character too.
    if (Owned(skin.name)) return false;
    unlockedCharacters.push_back(skin.name);
    return true;
}

void SkinManager::UnlockChar(std::string_view name) {
    auto& hooks = ProgressionHooks::Current();
    std::vector<GameSkin>* catalogue = hooks.Catalogue();
    if (!catalogue) return;
    for (const GameSkin& skin : *catalogue)
        if (skin.name == name && UnlockChar(skin)) hooks.RemoveCharacterFromUnlockables(skin.Index());
}

void SkinManager::SavePurchases() {
    std::string joined;
    // Each name gets a separator and the trailing ones are then stripped: two names A and B give
    // "A+B+", then "A+B". An empty list stores an empty string.
    for (const auto& n : unlockedCharacters) joined += n + "+";
    while (!joined.empty() && joined.back() == '+') joined.pop_back();
    StoredKeys::WriteString(StoredKeys::Players, joined);
    Prefs::Save();
}

void SkinManager::LoadOwnedList() {
    if (hasLoaded) return;
    std::string stored = StoredKeys::ReadString(StoredKeys::Players);
    if (stored.empty()) return;  // nothing owned yet: try again on the next load
    while (!stored.empty() && stored.back() == '+') stored.pop_back();
    std::string_view rest = stored;
    // "Caribou++ FennecFox" splits into "Caribou", an empty entry that is skipped, and "
    // FennecFox", which is kept with its blank; comparisons trim both sides.
    while (true) {
        size_t plus = rest.find('+');
        std::string_view entry = rest.substr(0, plus);
        if (!Trim(entry).empty() && !Owned(entry)) unlockedCharacters.emplace_back(entry);
        if (plus == std::string_view::npos) break;
        rest.remove_prefix(plus + 1);
    }
    // Comes after the list is filled, so a stored entry for this character is recognised instead
    // of being appended again.
    UnlockChar(kAlwaysOwned);
    hasLoaded = true;
}

void SkinManager::Forget() {
    unlockedCharacters.clear();
    hasLoaded = false;
}

}  // namespace tw
