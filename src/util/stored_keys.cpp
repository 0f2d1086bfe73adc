#include "util/stored_keys.h"

#include <array>
#include <cctype>

#include "platform/store/prefs.h"

namespace tw::StoredKeys {

namespace {
constexpr std::array kAll{
    AfterFirstRound, CheckPoint, Coins, CrossPromoPanel, CrossPromoVersion, CurrentLanguage, Distance,
    DoubleCoinsStart, EmojiUnlocked, FTUEPanel1Acknowledged, FTUEPanel4Acknowledged, FTUEPanel5Acknowledged,
    FTUEPanel7Acknowledged, FirstCharacterUnlocked, FirstInteraction, FirstPlay, FtueLevelPlayed, Goat,
    HasAcceptedNotiPopup, HighScore, JackpotTurns, JungleVisited, LanguageDetected, LastAppExit, LastCharacter,
    LastCharacter1, LastCharacter2, Mute, NewCharacter, PlayedGameOnce, Players, RandomCoinVal, RareSightingStart,
    RateMeFlowFinished, RateMeResurfaceRounds, RateMeShown, Region, Reg, RoundsPlayed, ShouldShowFTUEPanel2,
    ShownFtuePopup, StoredGlobalPlayTime, TotalUnlocks, Vibrate,
};

ComposedKey Compose(const StoredKey& family, std::string_view part) {
    std::string name(family.name);
    name += part;
    return ComposedKey(family, std::move(name));
}
}  // namespace

std::span<const StoredKey> All() { return kAll; }

ComposedKey CurrentAge(std::string_view characterName) { return Compose(CurrentAgePrefix, characterName); }
ComposedKey FoodEaten(std::string_view characterName) { return Compose(FoodEatenPrefix, characterName); }
ComposedKey IsUnlocked(std::string_view characterName) { return Compose(IsUnlockedPrefix, characterName); }
ComposedKey PlayerEXP(std::string_view characterName) { return Compose(PlayerEXPPrefix, characterName); }
ComposedKey CurrentCoins(std::string_view environmentName) { return Compose(CurrentCoinsPrefix, environmentName); }
ComposedKey CurrentLevel(std::string_view environmentName) { return Compose(CurrentLevelPrefix, environmentName); }
ComposedKey SavedCoinAccumulation(std::string_view environmentName) {
    return Compose(SavedCoinAccumulationPrefix, environmentName);
}
ComposedKey HabitatData(int habitatIndex) { return Compose(HabitatDataPrefix, std::to_string(habitatIndex)); }

ComposedKey ChallengeKey(std::string_view challengeTypeName) {
    std::string name(challengeTypeName);
    if (!name.empty()) name[0] = static_cast<char>(std::toupper(static_cast<unsigned char>(name[0])));
    name += ChallengeSuffix.name;
    return ComposedKey(ChallengeSuffix, std::move(name));
}

ComposedKey ChallengeLastViewedKey(std::string_view challengeTypeName) {
    std::string name = ChallengeKey(challengeTypeName).name;
    name += ChallengeLastViewedSuffix.name;
    return ComposedKey(ChallengeLastViewedSuffix, std::move(name));
}

std::string JoinNames(const std::vector<std::string>& names) {
    std::string out;
    for (size_t i = 0; i < names.size(); ++i) {
        if (i > 0) out += '+';
        out += names[i];
    }
    return out;
}

std::vector<std::string> SplitNames(std::string_view joined) {
    std::vector<std::string> out;
    while (!joined.empty()) {
        const size_t plus = joined.find('+');
        const std::string_view item = joined.substr(0, plus);
        if (!item.empty()) out.emplace_back(item);
        if (plus == std::string_view::npos) break;
        joined.remove_prefix(plus + 1);
    }
    return out;
}

int ReadInt(const StoredKey& key) { return Prefs::GetInt(key.name, key.absentInt); }
int ReadInt(const StoredKey& key, int absent) { return Prefs::GetInt(key.name, absent); }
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
