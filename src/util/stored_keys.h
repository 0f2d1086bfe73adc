#pragma once
// Every key of the saved progress, with its stored type and the value a read gives when the key
// is absent. Everything that reads or writes progress names its keys from here, so the names and
// encodings stay in one place and old saves stay readable.
//
// Encodings:
//   Flag    an integer, true only when it is exactly 1.
//   lists   names joined with "+" and no trailing "+" ("Players", "EmojiUnlocked"); readers skip
//           empty entries, so a stray "+" anywhere is harmless.
//   dates   strings; each date key keeps its own encoding (see the owner of the key).
// Per-character keys append the character's name to a prefix with no separator; per-habitat keys
// append the environment's member name in capitals ("CurrentCoinsSAVANNAH"); habitat records
// append the habitat index.
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "platform/scene/fields.h"

namespace tw {

struct StoredKey {
    enum Type { Int, Flag, String };

    std::string_view name;
    Type type = Int;
    int absentInt = 0;             // Int and Flag keys
    std::string_view absentText;   // String keys

    constexpr StoredKey(std::string_view keyName, Type keyType, int absent = 0)
        : name(keyName), type(keyType), absentInt(absent) {}
    constexpr StoredKey(std::string_view keyName, Type keyType, std::string_view absent)
        : name(keyName), type(keyType), absentText(absent) {}
};

// A composed key's full name. Kept inside the key when it fits (every name the game composes
// does): keys are composed for reads during play, and a std::string of this length would
// allocate each time.
class KeyName {
public:
    explicit KeyName(std::string_view text = {}) { Assign(text); }
    KeyName(const KeyName& other) { Assign(other.view()); }
    KeyName& operator=(const KeyName& other) {
        if (this != &other) Assign(other.view());
        return *this;
    }
    void Append(std::string_view more);
    std::string_view view() const { return spilled_ ? std::string_view(long_) : std::string_view(inline_, size_); }
    operator std::string_view() const { return view(); }  // NOLINT: reads as the name it holds
    operator std::string() const { return std::string(view()); }  // NOLINT

private:
    void Assign(std::string_view text);
    static constexpr size_t kInline = 48;
    char inline_[kInline];
    size_t size_ = 0;
    bool spilled_ = false;
    std::string long_;  // the name, when it is longer than the inline room
};

// A key built at run time from a family and a part (a character name, an environment, an index).
// Owns its name; converts to a StoredKey view that is valid while it lives.
struct ComposedKey {
    KeyName name;
    StoredKey::Type type;
    int absentInt;
    std::string_view absentText;

    ComposedKey(const StoredKey& family, KeyName fullName)
        : name(std::move(fullName)), type(family.type), absentInt(family.absentInt), absentText(family.absentText) {}
    operator StoredKey() const {  // NOLINT: used where a key is expected
        StoredKey k = type == StoredKey::String ? StoredKey(name.view(), type, absentText)
                                                : StoredKey(name.view(), type, absentInt);
        return k;
    }
};

namespace StoredKeys {

// The advert network's application keys, one per store build (the desktop plays the Android
// one). Settings rather than constants, so a build or a tester can point at another account.
inline constexpr StoredKey AdNetworkAppKeyAndroid{"AdNetworkAppKeyAndroid", StoredKey::String, "9d3fa0c2"};
inline constexpr StoredKey AdNetworkAppKeyIOS{"AdNetworkAppKeyIOS", StoredKey::String, "e2b80f6a"};
// Accessibility options, off when absent.
inline constexpr StoredKey AccessLongerTapWindow{"AccessLongerTapWindow", StoredKey::Flag, 0};
inline constexpr StoredKey AccessReducedMotion{"AccessReducedMotion", StoredKey::Flag, 0};
inline constexpr StoredKey AfterFirstRound{"AfterFirstRound", StoredKey::Flag, 0};
inline constexpr StoredKey CheckPoint{"CheckPoint", StoredKey::Int, 0};
inline constexpr StoredKey Coins{"Coins", StoredKey::Int, 0};
inline constexpr StoredKey CrossPromoPanel{"CrossPromoPanel", StoredKey::Int, 0};
inline constexpr StoredKey CrossPromoVersion{"CrossPromoVersion", StoredKey::Int, 0};  // -1 after a cache clear
// The promotion bundle store's address; empty: the loader's own (a deployment setting).
inline constexpr StoredKey CrossPromoStorageURL{"CrossPromoStorageURL", StoredKey::String, ""};
// Absent: 0, or the default language of the string service reading it (each uses its own numbering).
inline constexpr StoredKey CurrentLanguage{"CurrentLanguage", StoredKey::Int, 0};
inline constexpr StoredKey Distance{"Distance", StoredKey::Int, 0};
inline constexpr StoredKey DoubleCoinsStart{"DoubleCoinsStart", StoredKey::String, "0"};  // serialised date
inline constexpr StoredKey EmojiUnlocked{"EmojiUnlocked", StoredKey::String, ""};        // "+" list
inline constexpr StoredKey FTUEPanel1Acknowledged{"FTUEPanel1Acknowledged", StoredKey::Flag, 0};
inline constexpr StoredKey FTUEPanel4Acknowledged{"FTUEPanel4Acknowledged", StoredKey::Flag, 0};
inline constexpr StoredKey FTUEPanel5Acknowledged{"FTUEPanel5Acknowledged", StoredKey::Flag, 0};
inline constexpr StoredKey FTUEPanel7Acknowledged{"FTUEPanel7Acknowledged", StoredKey::Flag, 0};
inline constexpr StoredKey FirstCharacterUnlocked{"FirstCharacterUnlocked", StoredKey::Flag, 0};
inline constexpr StoredKey FirstInteraction{"FirstInteraction", StoredKey::Flag, 0};
inline constexpr StoredKey FirstPlay{"FirstPlay", StoredKey::Flag, 1};
inline constexpr StoredKey FtueLevelPlayed{"FtueLevelPlayed", StoredKey::Flag, 0};
inline constexpr StoredKey Goat{"Goat", StoredKey::Int, 0};  // clock seconds of the last free-coins bonus
// The ghost of the best run is shown in later runs; on when absent.
inline constexpr StoredKey Ghosts{"Ghosts", StoredKey::Flag, 1};
inline constexpr StoredKey HasAcceptedNotiPopup{"HasAcceptedNotiPopup", StoredKey::Flag, 0};
inline constexpr StoredKey HighScore{"HighScore", StoredKey::Int, 0};
// Absent: the end-of-round screen's turnsBetweenJackpot; read with ReadInt(JackpotTurns, that).
inline constexpr StoredKey JackpotTurns{"JackpotTurns", StoredKey::Int, 0};
inline constexpr StoredKey JungleVisited{"JungleVisited", StoredKey::Flag, 0};
inline constexpr StoredKey LanguageDetected{"LanguageDetected", StoredKey::Flag, 0};
inline constexpr StoredKey LastAppExit{"LastAppExit", StoredKey::String, "0"};  // serialised date
inline constexpr StoredKey LastCharacter{"LastCharacter", StoredKey::Int, 0};
inline constexpr StoredKey LastCharacter1{"LastCharacter1", StoredKey::Int, 0};  // slot 0, the rescue body
inline constexpr StoredKey LastCharacter2{"LastCharacter2", StoredKey::Int, 0};  // slot 1, the main runner
inline constexpr StoredKey Mute{"Mute", StoredKey::Flag, 0};
inline constexpr StoredKey NewCharacter{"NewCharacter", StoredKey::Flag, 1};
// 1 once the reminder opt-in was asked (it is asked once).
inline constexpr StoredKey NotiPopupOffered{"NotiPopupOffered", StoredKey::Flag, 0};
inline constexpr StoredKey PlayedGameOnce{"PlayedGameOnce", StoredKey::Flag, 0};
inline constexpr StoredKey Players{"Players", StoredKey::String, ""};  // "+" list of owned characters
inline constexpr StoredKey RandomCoinVal{"RandomCoinVal", StoredKey::Int, 0};
inline constexpr StoredKey RareSightingStart{"RareSightingStart", StoredKey::String, "0"};  // serialised date
inline constexpr StoredKey RateMeFlowFinished{"RateMeFlowFinished", StoredKey::Flag, 0};
// Absent: the remote setting "RateRoundShown"; read with ReadInt(RateMeResurfaceRounds, that).
inline constexpr StoredKey RateMeResurfaceRounds{"RateMeResurfaceRounds", StoredKey::Int, 0};
inline constexpr StoredKey RateMeShown{"RateMeShown", StoredKey::Flag, 0};
inline constexpr StoredKey Region{"Region", StoredKey::String, ""};
inline constexpr StoredKey Reg{"Reg", StoredKey::String, ""};
inline constexpr StoredKey RoundsPlayed{"RoundsPlayed", StoredKey::Int, 0};
inline constexpr StoredKey ShouldShowFTUEPanel2{"ShouldShowFTUEPanel2", StoredKey::Flag, 0};
inline constexpr StoredKey ShownFtuePopup{"ShownFtuePopup", StoredKey::Flag, 0};
inline constexpr StoredKey StoredGlobalPlayTime{"StoredGlobalPlayTime", StoredKey::String, "0"};  // seconds
inline constexpr StoredKey TotalUnlocks{"TotalUnlocks", StoredKey::Int, 0};
inline constexpr StoredKey Vibrate{"Vibrate", StoredKey::Flag, 1};

// Families of composed keys: the fixed part, with the type and absent value of every member.
inline constexpr StoredKey CurrentAgePrefix{"CurrentAge", StoredKey::Int, 0};
inline constexpr StoredKey FoodEatenPrefix{"FoodEaten", StoredKey::Int, 0};
inline constexpr StoredKey IsUnlockedPrefix{"IsUnlocked", StoredKey::Flag, 0};
inline constexpr StoredKey PlayerEXPPrefix{"PlayerEXP_", StoredKey::Int, 0};
inline constexpr StoredKey CurrentCoinsPrefix{"CurrentCoins", StoredKey::Int, 0};
inline constexpr StoredKey CurrentLevelPrefix{"CurrentLevel", StoredKey::Int, 0};
inline constexpr StoredKey SavedCoinAccumulationPrefix{"SavedCoinAccumulation", StoredKey::String, "0"};
// The best run per environment (member name in capitals), as the ghost recording encodes it.
inline constexpr StoredKey GhostRunPrefix{"GhostRun", StoredKey::String, ""};
inline constexpr StoredKey HabitatDataPrefix{"HabitatData_", StoredKey::String, ""};  // JSON record
// The player's level of a sound category, a whole percent 0..100, by the mixer's category name.
inline constexpr StoredKey VolumePrefix{"Volume", StoredKey::Int, 100};
inline constexpr StoredKey ChallengeSuffix{"Challenge", StoredKey::Int, 1};  // highest unlocked level
// Absent: the level's own id; read with ReadInt(ChallengeLastViewedKey(type), levelId).
inline constexpr StoredKey ChallengeLastViewedSuffix{"_lastViewedUnlock", StoredKey::Int, 0};

// Every fixed key above (not the families).
std::span<const StoredKey> All();

// Per character.
ComposedKey CurrentAge(std::string_view characterName);
ComposedKey FoodEaten(std::string_view characterName);
ComposedKey IsUnlocked(std::string_view characterName);
ComposedKey PlayerEXP(std::string_view characterName);
// Per habitat, by the environment's member name in capitals ("SAVANNAH").
ComposedKey CurrentCoins(std::string_view environmentName);
ComposedKey CurrentLevel(std::string_view environmentName);
ComposedKey SavedCoinAccumulation(std::string_view environmentName);
ComposedKey HabitatData(int habitatIndex);
ComposedKey GhostRun(std::string_view environmentName);
// By the sound category's name: "Music" -> "VolumeMusic".
ComposedKey Volume(std::string_view categoryName);
// By the challenge type's member name, its first letter upper-cased: "Cave" -> "CaveChallenge".
ComposedKey ChallengeKey(std::string_view challengeTypeName);
ComposedKey ChallengeLastViewedKey(std::string_view challengeTypeName);

// The same, straight from an enumeration declared with TW_ENUM.
template <ReflectedEnum E>
std::string_view MemberName(E value) {
    const std::string* n = EnumInfoOf<E>().NameOf(static_cast<long long>(value));
    return n ? std::string_view(*n) : std::string_view();
}
template <ReflectedEnum E>
ComposedKey CurrentCoins(E environment) { return CurrentCoins(MemberName(environment)); }
template <ReflectedEnum E>
ComposedKey CurrentLevel(E environment) { return CurrentLevel(MemberName(environment)); }
template <ReflectedEnum E>
ComposedKey SavedCoinAccumulation(E environment) { return SavedCoinAccumulation(MemberName(environment)); }
template <ReflectedEnum E>
ComposedKey GhostRun(E environment) { return GhostRun(MemberName(environment)); }
template <ReflectedEnum E>
ComposedKey ChallengeKey(E challengeType) { return ChallengeKey(MemberName(challengeType)); }
template <ReflectedEnum E>
ComposedKey ChallengeLastViewedKey(E challengeType) { return ChallengeLastViewedKey(MemberName(challengeType)); }

// "+" lists.
std::string JoinNames(const std::vector<std::string>& names);
std::vector<std::string> SplitNames(std::string_view joined);

// Reading and writing through the settings store, with each key's absent value.
bool Has(const StoredKey& key);
int ReadInt(const StoredKey& key);
int ReadInt(const StoredKey& key, int absent);  // for keys whose absent value is another setting
// A number under a key a scene names itself (a settings slider's ChangeValue); 0 when absent.
float ReadSceneFloat(std::string_view key);
bool ReadFlag(const StoredKey& key);
std::string ReadString(const StoredKey& key);
std::vector<std::string> ReadList(const StoredKey& key);
void WriteInt(const StoredKey& key, int value);
void WriteFlag(const StoredKey& key, bool value);
void WriteString(const StoredKey& key, std::string_view value);
void WriteList(const StoredKey& key, const std::vector<std::string>& names);

}  // namespace StoredKeys
}  // namespace tw
