/*
 * Builds the names of saved-progress keys and passes typed reads and writes through to Prefs. A
 * composed key starts from a family, which supplies the type and absent value, and gets its full
 * name in a KeyName; it then converts to a StoredKey for the read and write functions. Lists are
 * stored as one string, joined on writing and split on reading. No state is kept here beyond the
 * constant table of fixed keys.
 */
#include "util/stored_keys.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <cstdio>
#include <cstring>

#include "platform/store/prefs.h"

namespace tw {

void KeyName::Assign(std::string_view text) {
    // A name of exactly 48 characters still fits inline; 49 spills into long_. The flag decides
    // which buffer view() reads, so both branches must leave it in step with the data.
    spilled_ = text.size() > kInline;
    if (spilled_) {
        long_.assign(text);
        size_ = 0;
        return;
    }
    long_.clear();
    if (!text.empty()) std::memcpy(inline_, text.data(), text.size());
    size_ = text.size();
}

void KeyName::Append(std::string_view more) {
    // "CurrentCoins" (12) plus "SAVANNAH" (8) makes 20 characters, so the name stays inline and
    // nothing is allocated.
    if (!spilled_ && size_ + more.size() <= kInline) {
        if (!more.empty()) std::memcpy(inline_ + size_, more.data(), more.size());
        size_ += more.size();
        return;
    }
    // The first overflow moves the inline part into long_ before the new text is added; without
    // that, the start of the name would be lost. Later appends go directly to long_.
    if (!spilled_) {
        long_.assign(inline_, size_);
        spilled_ = true;
        size_ = 0;
    }
    long_ += more;
}

}  // namespace tw

namespace tw::StoredKeys {

namespace {
// Kept by hand: a fixed key added to the header appears in All() only once it is listed here too.
constexpr std::array kAll{
    AccessLongerTapWindow, AccessReducedMotion, AdNetworkAppKeyAndroid, AdNetworkAppKeyIOS, AfterFirstRound, CheckPoint, Coins, CrossPromoPanel, CrossPromoStorageURL,
    CrossPromoVersion, CurrentLanguage, Distance,
    DoubleCoinsStart, EmojiUnlocked, FTUEPanel1Acknowledged, FTUEPanel4Acknowledged, FTUEPanel5Acknowledged,
    FTUEPanel7Acknowledged, FirstCharacterUnlocked, FirstInteraction, FirstPlay, FtueLevelPlayed, Ghosts, Goat,
    HasAcceptedNotiPopup, HighScore, JackpotTurns, JungleVisited, LanguageDetected, LastAppExit, LastCharacter,
    LastCharacter1, LastCharacter2, Mute, NewCharacter, NotiPopupOffered, PlayedGameOnce, Players, RandomCoinVal, RareSightingStart,
    RateMeFlowFinished, RateMeResurfaceRounds, RateMeShown, Region, Reg, RoundsPlayed, ShouldShowFTUEPanel2,
    ShownFtuePopup, StoredGlobalPlayTime, TotalUnlocks, Vibrate,
};

ComposedKey Compose(const StoredKey& family, std::string_view part) {
    KeyName name(family.name);
    name.Append(part);
    return ComposedKey(family, name);
}
}  // namespace

std::span<const StoredKey> All() { return kAll; }

ComposedKey CurrentAge(std::string_view characterName) { return Compose(CurrentAgePrefix, characterName); }
ComposedKey FoodEaten(std::string_view characterName) { return Compose(FoodEatenPrefix, characterName); }
ComposedKey IsUnlocked(std::string_view characterName) { return Compose(IsUnlockedPrefix, characterName); }
ComposedKey PlayerEXP(std::string_view characterName) { return Compose(PlayerEXPPrefix, characterName); }
ComposedKey CurrentCoins(std::string_view environmentName) { return Compose(CurrentCoinsPrefix, environmentName); }
ComposedKey CurrentLevel(std::string_view environmentName) { return Compose(CurrentLevelPrefix, environmentName); }
ComposedKey GhostRun(std::string_view environmentName) { return Compose(GhostRunPrefix, environmentName); }
ComposedKey SavedCoinAccumulation(std::string_view environmentName) {
    return Compose(SavedCoinAccumulationPrefix, environmentName);
}
ComposedKey HabitatData(int habitatIndex) {
    char digits[16];
    // The longest 32-bit value, -2147483648, takes 11 characters and a terminator, so 16 bytes are
    // enough. A negative result from snprintf is clamped to 0, because cast to size_t it would
    // become a huge length.
    const int n = std::snprintf(digits, sizeof digits, "%d", habitatIndex);
    return Compose(HabitatDataPrefix, std::string_view(digits, static_cast<size_t>(std::max(n, 0))));
}

ComposedKey Volume(std::string_view categoryName) { return Compose(VolumePrefix, categoryName); }

// The family's text goes last here, so Compose, which puts it first, cannot be used. An empty type
// name gives plain "Challenge".
ComposedKey ChallengeKey(std::string_view challengeTypeName) {
    std::string name(challengeTypeName);
    // The cast to unsigned char matters because toupper is undefined for negative char values.
    if (!name.empty()) name[0] = static_cast<char>(std::toupper(static_cast<unsigned char>(name[0])));
    name += ChallengeSuffix.name;
    return ComposedKey(ChallengeSuffix, KeyName(name));
}

// Builds on ChallengeKey, so both keys share the same capitalisation: "cave" becomes
// "CaveChallenge", then "CaveChallenge_lastViewedUnlock".
ComposedKey ChallengeLastViewedKey(std::string_view challengeTypeName) {
    std::string name = ChallengeKey(challengeTypeName).name;
    name += ChallengeLastViewedSuffix.name;
    return ComposedKey(ChallengeLastViewedSuffix, KeyName(name));
}

// Names must not contain "+", since SplitNames would read such a name back as two. An empty name
// is written but dropped on reading.
std::string JoinNames(const std::vector<std::string>& names) {
    std::string out;
    for (size_t i = 0; i < names.size(); ++i) {
        if (i > 0) out += '+';
        out += names[i];
    }
    return out;
}

// "Lion++Goat+" gives Lion, skips the empty item between the two signs, gives Goat, and ends when
// nothing remains.
std::vector<std::string> SplitNames(std::string_view joined) {
    std::vector<std::string> out;
    while (!joined.empty()) {
        const size_t plus = joined.find('+');
        const std::string_view item = joined.substr(0, plus);
        if (!item.empty()) out.emplace_back(item);
        // Must come before remove_prefix: npos + 1 wraps to 0, so nothing would be removed and the
        // loop would never end on the last name.
        if (plus == std::string_view::npos) break;
        joined.remove_prefix(plus + 1);
    }
    return out;
}

bool Has(const StoredKey& key) { return Prefs::HasKey(key.name); }
int ReadInt(const StoredKey& key) { return Prefs::GetInt(key.name, key.absentInt); }
int ReadInt(const StoredKey& key, int absent) { return Prefs::GetInt(key.name, absent); }
float ReadSceneFloat(std::string_view key) { return Prefs::GetFloat(key, 0.0f); }
bool ReadFlag(const StoredKey& key) { return Prefs::GetInt(key.name, key.absentInt) == 1; }
std::string ReadString(const StoredKey& key) { return Prefs::GetString(key.name, key.absentText); }
std::vector<std::string> ReadList(const StoredKey& key) { return SplitNames(ReadString(key)); }
void WriteInt(const StoredKey& key, int value) { Prefs::SetInt(key.name, value); }
void WriteFlag(const StoredKey& key, bool value) { Prefs::SetInt(key.name, value ? 1 : 0); }
void WriteString(const StoredKey& key, std::string_view value) { Prefs::SetString(key.name, value); }
void WriteList(const StoredKey& key, const std::vector<std::string>& names) {
    Prefs::SetString(key.name, JoinNames(names));
}

}  // namespace tw::StoredKeys
