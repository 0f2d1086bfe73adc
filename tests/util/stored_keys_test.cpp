/*
 * Checks the names, types and defaults under which progress is saved, and how the StoredKeys
 * helpers carry values to and from Prefs. Tests on fixed keys compare the index with a separate
 * table and then read it from an empty store. Tests on composed keys build names from a character,
 * habitat or challenge and follow them through copying, writing and reading. Most checks write
 * through one layer and read through the other, so an error shared by a StoredKeys reader and
 * writer cannot hide. The last test scans the source tree for direct use of the store. All tests
 * share the global Prefs store, which the fixture empties around each one.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <regex>
#include <set>
#include <string>
#include <vector>

#include "platform/store/prefs.h"
#include "util/stored_keys.h"

namespace tw {
namespace {

// The composed-key tests expect these enumerators' spelling inside key names, as in
// CurrentLevelJUNGLE, so renaming one here changes the expected text too.
enum class Environments { NONE, SAVANNAH, ARCTIC, JUNGLE };
TW_ENUM(Environments, NONE, SAVANNAH, ARCTIC, JUNGLE)
enum class challengeTypes { none, FloorIsLava, Cave, size };
TW_ENUM(challengeTypes, none, FloorIsLava, Cave, size)

class StoredKeysTest : public ::testing::Test {
protected:
    void SetUp() override { Prefs::DeleteAll(); }  // tests run on the memory-only store
    // Prefs outlives the fixture, so it is emptied afterwards as well, and values written here do
    // not reach tests from other fixtures.
    void TearDown() override { Prefs::DeleteAll(); }
};

// The saved-progress table, written out independently of the header: a renamed key or a changed
// absent value would strand every player's progress.
TEST_F(StoredKeysTest, EveryFixedKeyHasItsNameTypeAndAbsentValue) {
    using T = StoredKey::Type;
    // The type decides which absent value counts: absentText for String, absentInt for Flag and
    // Int, where a flag's 1 means it reads as true before it is ever saved.
    struct Row {
        const char* name;
        T type;
        int absentInt;
        const char* absentText;
    };
    // A new fixed key needs a row here as well as an entry in the index, or the set comparison
    // below fails.
    const Row table[] = {
        {"AccessLongerTapWindow", T::Flag, 0, ""}, {"AccessReducedMotion", T::Flag, 0, ""},
        {"AdNetworkAppKeyAndroid", T::String, 0, "9d3fa0c2"}, {"AdNetworkAppKeyIOS", T::String, 0, "e2b80f6a"},
        {"AfterFirstRound", T::Flag, 0, ""}, {"CheckPoint", T::Int, 0, ""}, {"Coins", T::Int, 0, ""},
        {"CrossPromoPanel", T::Int, 0, ""}, {"CrossPromoStorageURL", T::String, 0, ""},
        {"CrossPromoVersion", T::Int, 0, ""}, {"CurrentLanguage", T::Int, 0, ""},
        {"Distance", T::Int, 0, ""}, {"DoubleCoinsStart", T::String, 0, "0"}, {"EmojiUnlocked", T::String, 0, ""},
        {"FTUEPanel1Acknowledged", T::Flag, 0, ""}, {"FTUEPanel4Acknowledged", T::Flag, 0, ""},
        {"FTUEPanel5Acknowledged", T::Flag, 0, ""}, {"FTUEPanel7Acknowledged", T::Flag, 0, ""},
        {"FirstCharacterUnlocked", T::Flag, 0, ""}, {"FirstInteraction", T::Flag, 0, ""},
        {"FirstPlay", T::Flag, 1, ""}, {"FtueLevelPlayed", T::Flag, 0, ""}, {"Ghosts", T::Flag, 1, ""}, {"Goat", T::Int, 0, ""},
        {"HasAcceptedNotiPopup", T::Flag, 0, ""}, {"HighScore", T::Int, 0, ""}, {"JackpotTurns", T::Int, 0, ""},
        {"JungleVisited", T::Flag, 0, ""}, {"LanguageDetected", T::Flag, 0, ""}, {"LastAppExit", T::String, 0, "0"},
        {"LastCharacter", T::Int, 0, ""}, {"LastCharacter1", T::Int, 0, ""}, {"LastCharacter2", T::Int, 0, ""},
        {"Mute", T::Flag, 0, ""}, {"NewCharacter", T::Flag, 1, ""}, {"NotiPopupOffered", T::Flag, 0, ""},
        {"PlayedGameOnce", T::Flag, 0, ""},
        {"Players", T::String, 0, ""}, {"RandomCoinVal", T::Int, 0, ""}, {"RareSightingStart", T::String, 0, "0"},
        {"RateMeFlowFinished", T::Flag, 0, ""}, {"RateMeResurfaceRounds", T::Int, 0, ""},
        {"RateMeShown", T::Flag, 0, ""}, {"Region", T::String, 0, ""}, {"Reg", T::String, 0, ""},
        {"RoundsPlayed", T::Int, 0, ""}, {"ShouldShowFTUEPanel2", T::Flag, 0, ""}, {"ShownFtuePopup", T::Flag, 0, ""},
        {"StoredGlobalPlayTime", T::String, 0, "0"}, {"TotalUnlocks", T::Int, 0, ""}, {"Vibrate", T::Flag, 1, ""},
    };
    std::set<std::string> expected, got;
    for (const Row& r : table) expected.insert(r.name);
    // insert() reports false for a name already present, so a key listed twice in the index fails
    // here; the set alone would hide it.
    for (const StoredKey& k : StoredKeys::All()) EXPECT_TRUE(got.insert(std::string(k.name)).second) << k.name;
    // Comparing whole sets catches both a key missing from the index and one that has no row in
    // the table.
    EXPECT_EQ(got, expected);
    // Pairs rows and keys by name, so the order of the two lists does not matter.
    for (const Row& r : table)
        for (const StoredKey& k : StoredKeys::All())
            if (k.name == r.name) {
                EXPECT_EQ(k.type, r.type) << r.name;
                // Only the field that the type uses is compared; the other one is filler in the
                // table.
                if (r.type == T::String) EXPECT_EQ(k.absentText, r.absentText) << r.name;
                else EXPECT_EQ(k.absentInt, r.absentInt) << r.name;
            }
}

TEST_F(StoredKeysTest, AFreshInstallReadsTheAbsentValues) {
    // Flags are collected instead of checked one at a time, so that the whole list of those that
    // start out true is spelled out below.
    std::set<std::string> trueFlags;
    for (const StoredKey& k : StoredKeys::All()) {
        switch (k.type) {
            case StoredKey::Flag:
                if (StoredKeys::ReadFlag(k)) trueFlags.insert(std::string(k.name));
                break;
            case StoredKey::Int: EXPECT_EQ(StoredKeys::ReadInt(k), k.absentInt) << k.name; break;
            case StoredKey::String: EXPECT_EQ(StoredKeys::ReadString(k), k.absentText) << k.name; break;
        }
    }
    // These are the four flags whose absent value is 1 in the table above.
    EXPECT_EQ(trueFlags, (std::set<std::string>{"FirstPlay", "Ghosts", "NewCharacter", "Vibrate"}));
    // A default passed by the caller wins over the key's own absent value, which is 0 for
    // JackpotTurns.
    EXPECT_EQ(StoredKeys::ReadInt(StoredKeys::JackpotTurns, 5), 5);  // absent: the caller's setting
    // Composed keys carry absent values too: 1 for a challenge, the text "0" for saved coins and
    // false for an unlock.
    EXPECT_EQ(StoredKeys::ReadInt(StoredKeys::ChallengeKey("Cave")), 1);
    EXPECT_EQ(StoredKeys::ReadInt(StoredKeys::ChallengeLastViewedKey("Cave"), 12), 12);
    EXPECT_EQ(StoredKeys::ReadString(StoredKeys::SavedCoinAccumulation("ARCTIC")), "0");
    EXPECT_FALSE(StoredKeys::ReadFlag(StoredKeys::IsUnlocked("Fox")));
}

TEST_F(StoredKeysTest, AFlagIsTrueOnlyWhenItIsExactlyOne) {
    struct Case {
        int stored;
        bool flag;
    };
    // Vibrate reads as true when absent, so a false result here must come from the stored number
    // and not from a missing entry.
    for (const Case c : {Case{1, true}, Case{0, false}, Case{2, false}, Case{-1, false}}) {
        Prefs::SetInt("Vibrate", c.stored);
        EXPECT_EQ(StoredKeys::ReadFlag(StoredKeys::Vibrate), c.flag) << c.stored;
    }
    StoredKeys::WriteFlag(StoredKeys::Mute, true);
    EXPECT_EQ(Prefs::GetInt("Mute"), 1);
    StoredKeys::WriteFlag(StoredKeys::Mute, false);
    // The default of 7 tells a stored 0 from a missing entry: writing false keeps the key and does
    // not delete it.
    EXPECT_EQ(Prefs::GetInt("Mute", 7), 0);
}

TEST_F(StoredKeysTest, ComposedKeyNames) {
    struct Case {
        // A string with its own storage, because the keys built in the table below are temporaries
        // that are gone when the loop runs.
        std::string got;
        const char* want;
    };
    // The joins are not uniform: PlayerEXP and HabitatData put an underscore before the suffix,
    // challenge names come first, and a lower-case "cave" gets a capital. Saved data depends on
    // each of these spellings.
    const Case cases[] = {
        {StoredKeys::CurrentAge("Meerkat").name, "CurrentAgeMeerkat"},
        {StoredKeys::FoodEaten("Meerkat").name, "FoodEatenMeerkat"},
        {StoredKeys::IsUnlocked("Meerkat").name, "IsUnlockedMeerkat"},
        {StoredKeys::PlayerEXP("Meerkat").name, "PlayerEXP_Meerkat"},
        {StoredKeys::CurrentCoins("SAVANNAH").name, "CurrentCoinsSAVANNAH"},
        {StoredKeys::CurrentLevel(Environments::JUNGLE).name, "CurrentLevelJUNGLE"},
        {StoredKeys::SavedCoinAccumulation(Environments::ARCTIC).name, "SavedCoinAccumulationARCTIC"},
        {StoredKeys::HabitatData(0).name, "HabitatData_0"},
        {StoredKeys::HabitatData(12).name, "HabitatData_12"},
        {StoredKeys::ChallengeKey(challengeTypes::FloorIsLava).name, "FloorIsLavaChallenge"},
        {StoredKeys::ChallengeKey("cave").name, "CaveChallenge"},
        {StoredKeys::ChallengeLastViewedKey(challengeTypes::Cave).name, "CaveChallenge_lastViewedUnlock"},
    };
    for (const auto& c : cases) EXPECT_EQ(c.got, c.want);
}

TEST_F(StoredKeysTest, ComposedKeysOfAnyLengthKeepTheirNameWhenCopied) {
    // With the "FoodEaten" prefix the name comes to 79 characters, while the Meerkat round covers
    // a name short enough to be held in place.
    const std::string longName(70, 'x');  // more than a composed key holds in place
    for (const std::string& character : {std::string("Meerkat"), longName}) {
        SCOPED_TRACE(character.size());
        const ComposedKey key = StoredKeys::FoodEaten(character);
        const ComposedKey copy = key;
        // Starts out with a different name, so the assignment has to replace text and not just
        // fill an empty key.
        ComposedKey assigned = StoredKeys::CurrentAge("Other");
        assigned = key;
        // The cast gives all three pointers the same type, which the braced list needs, since
        // assigned is not const.
        for (const ComposedKey* k : {&key, &copy, static_cast<const ComposedKey*>(&assigned)})
            EXPECT_EQ(std::string(k->name), "FoodEaten" + character);
        // Writes through one copy and reads through another: both must lead to the same entry.
        StoredKeys::WriteInt(copy, 5);
        EXPECT_EQ(Prefs::GetInt("FoodEaten" + character), 5);
        EXPECT_EQ(StoredKeys::ReadInt(assigned), 5);
    }
}

TEST_F(StoredKeysTest, ComposedKeysReadAndWriteUnderTheirFullName) {
    StoredKeys::WriteInt(StoredKeys::CurrentAge("Meerkat"), 2);
    EXPECT_EQ(Prefs::GetInt("CurrentAgeMeerkat"), 2);
    EXPECT_EQ(StoredKeys::ReadInt(StoredKeys::CurrentAge("Meerkat")), 2);
    // Another name is another character: it starts from nothing.
    EXPECT_EQ(StoredKeys::ReadInt(StoredKeys::CurrentAge("Meerkat2")), 0);
    StoredKeys::WriteString(StoredKeys::HabitatData(1), "{}");
    EXPECT_EQ(Prefs::GetString("HabitatData_1"), "{}");
}

TEST_F(StoredKeysTest, NameListsJoinWithPlusAndSkipEmptyEntries) {
    EXPECT_EQ(StoredKeys::JoinNames({"Lion", "Zebra", "Hippo"}), "Lion+Zebra+Hippo");
    EXPECT_EQ(StoredKeys::JoinNames({"Lion"}), "Lion");
    EXPECT_EQ(StoredKeys::JoinNames({}), "");
    struct Case {
        const char* stored;
        std::vector<std::string> names;
    };
    // Empty pieces are dropped wherever they stand, so a leading, doubled or trailing plus adds no
    // nameless entry, and a lone plus gives an empty list.
    const Case cases[] = {
        {"", {}},
        {"Lion", {"Lion"}},
        {"Lion+Zebra+", {"Lion", "Zebra"}},
        {"Lion++Zebra", {"Lion", "Zebra"}},
        {"+Lion+++", {"Lion"}},
        {"+", {}},
    };
    for (const auto& c : cases) EXPECT_EQ(StoredKeys::SplitNames(c.stored), c.names) << c.stored;

    StoredKeys::WriteList(StoredKeys::Players, {"Lion", "Zebra"});
    EXPECT_EQ(Prefs::GetString("Players"), "Lion+Zebra");
    // Written straight to the store, because WriteList would not be handed such a text: ReadList
    // has to cope with the gap and the trailing plus.
    Prefs::SetString("EmojiUnlocked", "Happy++Sad+");
    EXPECT_EQ(StoredKeys::ReadList(StoredKeys::EmojiUnlocked), (std::vector<std::string>{"Happy", "Sad"}));
}

// Game code reaches the store only through the index: a key written as a bare string elsewhere
// can drift from the index (a typo, an encoding of its own) and strand what it saved.
TEST_F(StoredKeysTest, GameCodeNamesEveryStoredKeyThroughTheIndex) {
    namespace fs = std::filesystem;
    // The sources are expected in a src directory beside the test data directory.
    const fs::path src = fs::path(TW_TEST_DATA_DIR).parent_path() / "src";
    // Stops here if the directory is absent, since the iterator below would throw.
    ASSERT_TRUE(fs::is_directory(src)) << src;
    // Matches the calls that take a key; DeleteAll names none and is left out. The search is by
    // line of text, so a mention in a comment counts as well.
    const std::regex direct(R"(Prefs::(GetInt|GetFloat|GetString|SetInt|SetFloat|SetString|HasKey|DeleteKey)\b)");
    std::vector<std::string> found;
    size_t files = 0;
    for (const auto& entry : fs::recursive_directory_iterator(src)) {
        const fs::path& p = entry.path();
        // The generic form uses forward slashes on every platform, which the prefix tests below
        // rely on.
        const std::string rel = fs::relative(p, src).generic_string();
        if (!entry.is_regular_file() || (p.extension() != ".cpp" && p.extension() != ".h")) continue;
        // rfind with position 0 tests for a prefix. The platform layer and the index itself are
        // the two places that may name the store's functions.
        if (rel.rfind("platform/", 0) == 0 || rel.rfind("util/stored_keys.", 0) == 0) continue;
        ++files;
        std::ifstream in(p);
        std::string line;
        for (int n = 1; std::getline(in, line); ++n)
            if (std::regex_search(line, direct)) found.push_back(rel + ":" + std::to_string(n) + ": " + line);
    }
    // Guards against passing without having looked: a wrong or nearly empty directory would also
    // yield no matches.
    EXPECT_GT(files, 100u);
    std::string list;
    // Gathers every match into one message, so a single run shows all the places to change.
    for (const auto& f : found) list += "\n  " + f;
    EXPECT_TRUE(found.empty()) << "stored keys used directly instead of through StoredKeys:" << list;
}

}  // namespace
}  // namespace tw
