/*
 * Checks the character catalogue in three stages: parsing JSON records, arranging the parsed
 * skins, and the content that ships with the game. The parse tests feed small hand-made records
 * and look at both the surviving skins and the reported error paths. The shipped tests share one
 * catalogue, loaded and arranged once for the suite, and only read it. They compare it with the
 * data it refers to: the string table, the LocIDs enum, the audio definitions and the model files.
 * A content edit can therefore fail here without any change of code.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <map>
#include <set>
#include <sstream>

#include "platform/render/model.h"
#include "progression/skin_catalogue.h"
#include "progression/skin_manager.h"

namespace tw::test {
namespace {

using nlohmann::json;

// The part of a character's string keys that names it: its name without blanks.
std::string KeyOf(const GameSkin& skin) {
    std::string key;
    for (char c : skin.name)
        if (c != ' ') key += c;
    return key;
}

// Holds just enough fields to parse without errors, so a test that changes one field knows which
// one caused the error. The nameLoc is the same whatever the name, which the parser accepts:
// records need not have different strings.
json Record(const std::string& name) {
    return {{"name", name},
            {"nameLoc", "Char_Sol_Name"},
            {"levelModels", {"a", "b", "c"}},
            {"puffColors", {"#FFFFFF", "#000000"}},
            {"explodyBitsColors", {"#FFFFFF", "#000000"}}};
}

TEST(SkinCatalogueParse, BrokenRecordsAreReportedByPathAndLeftOut) {
    // Paths start with /1 because the changed record sits second in the list. An error inside a
    // list goes one step deeper: the empty string at position 1 of levelModels gives
    // /1/levelModels/1, while a wrong list length is reported on the list itself.
    struct Case {
        const char* what;
        json change;  // merged into a good record
        const char* path;
    } cases[] = {
        {"two models", {{"levelModels", {"a", "b"}}}, "/1/levelModels"},
        {"empty model", {{"levelModels", {"a", "", "c"}}}, "/1/levelModels/1"},
        {"one colour", {{"puffColors", {"#FFFFFF"}}}, "/1/puffColors"},
        {"unknown rarity", {{"rarity", "EPIC"}}, "/1/rarity"},
        {"unknown field", {{"colour", "#FFFFFF"}}, "/1/colour"},
        {"no name string", {{"nameLoc", "None"}}, "/1/nameLoc"},
        {"duplicate name", {{"name", "Sol"}}, "/1/name"},
        {"blank edge", {{"name", "Amber "}}, "/1/name"},
        {"plus in name", {{"name", "A+B"}}, "/1/name"},
        {"bad food", {{"eats", "Fish"}}, "/1/eats"},
        {"negative cost", {{"Cost", -1}}, "/1/Cost"},
    };
    for (const auto& c : cases) {
        json second = Record("Amber");
        // update replaces a key that exists and adds one that does not, so the same merge serves
        // both the bad values and the unknown field.
        second.update(c.change);
        // The bad record stands between two good ones to show that parsing goes on after an error.
        // In the duplicate case it becomes a second "Sol": the later record is blamed and the
        // first one stays.
        json list = json::array({Record("Sol"), second, Record("Karma")});
        std::vector<ContentError> errors;
        auto skins = SkinCatalogue::Parse(list, "content/characters.json", errors);
        // Guards errors[0] below. Just the first error is compared, so one bad record may report
        // more than one.
        ASSERT_FALSE(errors.empty()) << c.what;
        EXPECT_EQ(errors[0].file, "content/characters.json");
        EXPECT_EQ(errors[0].path, c.path) << c.what << ": " << errors[0].message;
        ASSERT_EQ(skins.size(), 2u) << c.what;
        EXPECT_EQ(skins[0].name, "Sol");
        EXPECT_EQ(skins[1].name, "Karma");
    }
}

TEST(SkinCatalogueParse, AGoodRecordKeepsEveryFieldAndTheDefaults) {
    json r = Record("Sol");
    r.update({{"eats", "Apple"}, {"rarity", "LEGENDARY"}, {"environmentFoundIn", "ARCTIC"}, {"Cost", 3},
              {"initiallyUnlocked", true}, {"select", "KVOX_Yip"}, {"levelAnimators", {"x"}}});
    std::vector<ContentError> errors;
    auto skins = SkinCatalogue::Parse(json::array({r}), "f", errors);
    // The message is built only when the assertion fails, so errors[0] is not touched on an empty
    // list.
    ASSERT_TRUE(errors.empty()) << errors[0].ToString();
    ASSERT_EQ(skins.size(), 1u);
    const GameSkin& s = skins[0];
    EXPECT_EQ(s.nameLoc, LocIDs::Char_Sol_Name);
    EXPECT_EQ(s.eats, FoodType::Apple);
    EXPECT_EQ(s.rarity, RarityLevel::LEGENDARY);
    EXPECT_EQ(s.environmentFoundIn, Environments::ARCTIC);
    EXPECT_FLOAT_EQ(s.Cost, 3.0f);
    EXPECT_TRUE(s.initiallyUnlocked);
    EXPECT_EQ(s.select, "KVOX_Yip");
    // The record sets none of these four sounds, so the values are the defaults. Changing a
    // default also changes what every record without that field plays.
    EXPECT_EQ(s.death, "VO_Death");
    EXPECT_EQ(s.pain, "VO_Pain");
    EXPECT_EQ(s.jump, "Jump");
    EXPECT_EQ(s.exert, "VO_Exert");
}

TEST(SkinCatalogueParse, ANonListIsOneError) {
    std::vector<ContentError> errors;
    EXPECT_TRUE(SkinCatalogue::Parse(json::object(), "f", errors).empty());
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_EQ(errors[0].path, "/");
}

TEST(SkinCatalogueArrange, DropsHiddenSortsByEnvironmentThenRarityAndKeepsFileOrderOnTies) {
    // Expected order by group: d (NONE), f b (SAVANNAH, common before rare), c h (JUNGLE), a g i
    // (ARCTIC). The hidden e is gone, and a stays ahead of g because both are common and a came
    // first.
    struct In {
        const char* name;
        Environments env;
        RarityLevel rarity;
    } in[] = {{"a", Environments::ARCTIC, RarityLevel::COMMON},   {"b", Environments::SAVANNAH, RarityLevel::RARE},
              {"c", Environments::JUNGLE, RarityLevel::COMMON},   {"d", Environments::NONE, RarityLevel::COMMON},
              {"e", Environments::SAVANNAH, RarityLevel::HIDDEN}, {"f", Environments::SAVANNAH, RarityLevel::COMMON},
              {"g", Environments::ARCTIC, RarityLevel::COMMON},   {"h", Environments::JUNGLE, RarityLevel::NON_UNLOCKABLE},
              {"i", Environments::ARCTIC, RarityLevel::LEGENDARY}};
    std::vector<GameSkin> skins;
    for (const auto& i : in) {
        GameSkin s;
        s.name = i.name;
        s.environmentFoundIn = i.env;
        s.rarity = i.rarity;
        skins.push_back(s);
    }
    SkinCatalogue::Arrange(skins);
    std::string order;
    for (size_t k = 0; k < skins.size(); ++k) {
        order += skins[k].name;
        // Indexes are given after dropping and sorting, so they match the final positions and not
        // those of the input.
        EXPECT_EQ(skins[k].Index(), static_cast<int>(k));
    }
    EXPECT_EQ(order, "dfbchagi");
}

// The shipped catalogue.
class ShippedCatalogue : public ::testing::Test {
protected:
    // Runs once before the first test of the suite, which spares each test the loading. Load
    // errors are kept in the list instead of failing here; the first test reports them.
    static void SetUpTestSuite() {
        skins = SkinCatalogue::Load(TW_TEST_DATA_DIR, errors);
        SkinCatalogue::Arrange(skins);
        std::ifstream in(std::string(TW_TEST_DATA_DIR) + "/Loc_Strings.csv");
        std::string line;
        while (std::getline(in, line)) {
            // Blank lines are left out before counting, because the LocIDs values number only the
            // lines with content.
            if (line.find_first_not_of(" \t\r") == std::string::npos) continue;
            // The key ends at the first tab. Without a tab, find returns npos and substr keeps the
            // whole line.
            lines.push_back(line.substr(0, line.find('\t')));
        }
    }
    static inline std::vector<GameSkin> skins;
    static inline std::vector<ContentError> errors;
    static inline std::vector<std::string> lines;  // keys of the non-blank lines, line 1 first
};

TEST_F(ShippedCatalogue, LoadsWithoutErrorsAndHoldsEveryNamedCharacter) {
    for (const auto& e : errors) ADD_FAILURE() << e.ToString();
    std::set<std::string> names;
    for (const auto& s : skins) EXPECT_TRUE(names.insert(s.name).second) << "twice: " << s.name;
    // Every character of the string table has a record, and every record its strings.
    const EnumInfo& info = EnumInfoOf<LocIDs>();
    for (const auto& [member, value] : info.members) {
        // "Char_" and "_Name" take five characters each. The minimum of 10 keeps out a member such
        // as "Char_Name", whose two parts overlap and whose size minus 10 would wrap around.
        if (member.rfind("Char_", 0) != 0 || member.size() < 10 || member.substr(member.size() - 5) != "_Name") continue;
        // For "Char_Sol_Name", 13 characters long, this takes 3 characters from position 5: "Sol".
        std::string key = member.substr(5, member.size() - 10);
        bool found = false;
        for (const auto& s : skins) found |= KeyOf(s) == key;
        EXPECT_TRUE(found) << "no record for " << key;
    }
    // An exact count, taken after Arrange has dropped hidden skins. Adding or removing a visible
    // character means changing this number too.
    EXPECT_EQ(skins.size(), 83u);
}

// The characters the code looks up by name are real records that make the first minutes work:
// the always-owned one is owned and played from the first start (index 0, which the stored
// "LastCharacter" keys default to), the first coin purchase is a common animal any draw can
// give, and the challenge reward is never drawn at random.
TEST_F(ShippedCatalogue, EveryNameTheCodeLooksUpIsARealRecord) {
    struct Named {
        const char* name;
        RarityLevel rarity;
        bool initiallyUnlocked;
    };
    const Named named[] = {{SkinManager::kAlwaysOwned, RarityLevel::COMMON, true},
                           {SkinManager::kFirstCoinUnlock, RarityLevel::COMMON, false},
                           {SkinManager::kChallengeReward, RarityLevel::NON_UNLOCKABLE, false}};
    for (const Named& n : named) {
        const GameSkin* skin = SkinCatalogue::Find(skins, n.name);
        ASSERT_NE(skin, nullptr) << n.name;
        EXPECT_EQ(skin->rarity, n.rarity) << n.name;
        EXPECT_EQ(skin->initiallyUnlocked, n.initiallyUnlocked) << n.name;
        EXPECT_EQ(skin->levelModels.size(), 3u) << n.name;
        for (LocIDs id : {skin->nameLoc, skin->animalType, skin->description})
            EXPECT_NE(id, LocIDs::None) << n.name;
    }
    EXPECT_EQ(skins.front().name, SkinManager::kAlwaysOwned);
    int initially = 0;
    // Each true adds 1, so the sum is the number of skins unlocked from the start.
    for (const auto& s : skins) initially += s.initiallyUnlocked;
    EXPECT_EQ(initially, 1) << "one animal to start with";
}

// A LocIDs value is the line number of its string, counted from 1. Inserting a line in the table
// shifts the lines after it, so the enum has to move with it. The key is checked twice, against
// the table line and against the enum member's name, so that neither can drift alone.
TEST_F(ShippedCatalogue, StringsPointAtTheirOwnLinesOfTheTable) {
    const EnumInfo& info = EnumInfoOf<LocIDs>();
    for (const auto& s : skins) {
        std::pair<LocIDs, std::string> refs[] = {{s.nameLoc, "Char_" + KeyOf(s) + "_Name"},
                                                  {s.animalType, "Char_" + KeyOf(s) + "_Type"},
                                                  {s.description, "Char_" + KeyOf(s) + "_Description"}};
        for (const auto& [id, key] : refs) {
            int line = static_cast<int>(id);
            // These two bounds must hold before the lookup below: a value of 0 would turn line - 1
            // into a huge index.
            ASSERT_GE(line, 1) << s.name;
            ASSERT_LE(line, static_cast<int>(lines.size())) << s.name;
            EXPECT_EQ(lines[static_cast<size_t>(line - 1)], key) << s.name;
            const std::string* member = info.NameOf(line);
            ASSERT_NE(member, nullptr);
            EXPECT_EQ(*member, key);
        }
    }
}

TEST_F(ShippedCatalogue, SpreadOverTheWorldsAndRarities) {
    std::map<Environments, int> perEnv;
    std::map<RarityLevel, int> perRarity;
    for (const auto& s : skins) {
        perEnv[s.environmentFoundIn]++;
        perRarity[s.rarity]++;
    }
    // operator[] creates a missing entry with 0, so a world without characters fails the
    // comparison instead of going unnoticed.
    for (Environments e : {Environments::SAVANNAH, Environments::JUNGLE, Environments::ARCTIC}) EXPECT_GE(perEnv[e], 20);
    EXPECT_EQ(perEnv[Environments::NONE], 0);
    EXPECT_GT(perRarity[RarityLevel::COMMON], perRarity[RarityLevel::RARE]);
    EXPECT_GT(perRarity[RarityLevel::RARE], perRarity[RarityLevel::LEGENDARY]);
    EXPECT_GE(perRarity[RarityLevel::LEGENDARY], 1);
    EXPECT_EQ(perRarity[RarityLevel::HIDDEN], 0);
}

TEST_F(ShippedCatalogue, SoundsAreOnesTheAudioContentDefines) {
    std::set<std::string> sounds;
    for (const char* f : {"player", "voices", "ui"}) {
        std::ifstream in(std::string(TW_TEST_DATA_DIR) + "/content/audio/" + f + ".json");
        json j = json::parse(in);
        // The top-level keys of each audio file are the sound names. Defaults are looked up like
        // explicit names, so renaming a default sound in the audio content breaks each character
        // that relies on it.
        for (auto it = j.begin(); it != j.end(); ++it) sounds.insert(it.key());
    }
    for (const auto& s : skins)
        for (const std::string* n : {&s.death, &s.jump, &s.exert, &s.land, &s.impact, &s.pain, &s.select})
            EXPECT_TRUE(sounds.count(*n)) << s.name << ": no sound '" << *n << "'";
}

TEST_F(ShippedCatalogue, EveryCharacterHasThreeModelsThatBuildAndGrow) {
    for (const auto& s : skins) {
        ASSERT_EQ(s.levelModels.size(), 3u) << s.name;
        float previous = 0.0f;
        for (int age = 0; age < 3; ++age) {
            std::vector<ContentError> modelErrors;
            auto model = Models::Get(s.levelModels[static_cast<size_t>(age)], ModelAge::Default, &modelErrors);
            for (const auto& e : modelErrors) ADD_FAILURE() << s.name << ": " << e.ToString();
            ASSERT_NE(model, nullptr) << s.levelModels[static_cast<size_t>(age)];
            EXPECT_EQ(static_cast<int>(model->age), age + 1) << s.levelModels[static_cast<size_t>(age)];
            float size = model->bounds.size().x * model->bounds.size().y;
            // Size is the area of the bounding box, and each age needs over 15 percent more than
            // the one before. The first only has to exceed 0; if it is 1.0, the second must pass
            // 1.15, and the third more than 1.3225.
            EXPECT_GT(size, previous * 1.15f) << s.name << " does not grow at age " << age;
            previous = size;
        }
    }
}

TEST_F(ShippedCatalogue, NoTwoCharactersOfASpeciesLookAlike) {
    std::map<std::string, std::string> seen;  // species + look -> character
    for (const auto& s : skins) {
        // Only the last of the three models is compared, the fully grown one.
        std::ifstream in(std::string(TW_TEST_DATA_DIR) + "/content/models/" + s.levelModels[2] + ".json");
        json m = json::parse(in);
        std::string species = m.value("extends", "");
        EXPECT_FALSE(species.empty()) << s.name << " does not extend a species";
        // The comment is removed so that two files differing only there still count as equal.
        // "extends" stays in the dump, so equal changes to different species do not clash.
        m.erase("comment");
        // emplace keeps the entry that is already there, so on a clash it->second names the
        // earlier character.
        auto [it, fresh] = seen.emplace(m.dump(), s.name);
        EXPECT_TRUE(fresh) << s.name << " looks just like " << it->second;
    }
}

}  // namespace
}  // namespace tw::test
