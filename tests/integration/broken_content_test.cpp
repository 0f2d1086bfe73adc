// Broken content through the real binary: required content stops start-up with status 2 and
// names the file and place; optional content is logged and skipped, and the game plays on.
#include <gtest/gtest.h>

#include "support/data_with_files.h"
#include "support/run_game.h"

namespace tw::test {
namespace {

// Reads a file from the shipped data, so a case can start from good content and spoil one thing in
// it.
std::string Shipped(const std::string& rel) { return Slurp(std::filesystem::path(TW_TEST_DATA_DIR) / rel); }

// Stays valid JSON but gives the fourth record a string where a list belongs. The index 3 is the
// one the expected message names in /3/levelModels.
std::string CatalogueWithoutModels() {
    nlohmann::json list = nlohmann::json::parse(Shipped("content/characters.json"));
    list[3]["levelModels"] = "Lion";
    return list.dump(1);
}

std::string LocStringsBroken() {
    std::string text = Shipped("Loc_Strings.csv");
    text.replace(text.find("\tEnglish"), 8, "\tEngl\xff" "ish");  // the header's English name
    size_t third = text.find('\n', text.find('\n') + 1) + 1;      // cut line 3 after its key
    // Erases from the first tab up to the newline, which leaves one column. The newline stays, so
    // the following lines keep their numbers and their texts.
    text.erase(text.find('\t', third), text.find('\n', third) - text.find('\t', third));
    return text;
}

// The name becomes part of the test's name, where googletest takes only letters, digits and
// underscores. A file set to nullopt is replaced by something that is not a regular file.
struct BrokenCase {
    const char* name;
    FileChanges files;
    int status;
    std::string says;  // on standard error
};

// googletest finds this by argument-dependent lookup and prints the case's name in its reports
// instead of the raw bytes.
void PrintTo(const BrokenCase& c, std::ostream* os) { *os << c.name; }

class BrokenContentTest : public ::testing::TestWithParam<BrokenCase> {
protected:
    TempDir dir;
};

TEST_P(BrokenContentTest, RequiredStopsWithStatusTwoOptionalIsSkipped) {
    const BrokenCase& c = GetParam();
    std::filesystem::path data = DataWithFiles(dir, c.files);
    GameRun r = RunGame(dir, "--headless --seed 3 --frames 30 --content " + data.string() + " --data-dir " +
                                 (dir.path() / "saves").string());
    EXPECT_EQ(r.status, c.status) << r.err;
    EXPECT_NE(r.err.find(c.says), std::string::npos) << "want: " << c.says << "\n" << r.err;
    // Status 0 alone would not show that the game went on, so the skipped cases must also report
    // all 30 frames.
    if (c.status == 0) EXPECT_NE(r.out.find("Played 30 frames"), std::string::npos) << r.out;
}

// The numbers are picked to overflow. 4294967299 is 2^32 + 3 and would wrap to a plausible 3 in 32
// bits. 1e400 is beyond a double, and 1e39 fits a double but not a float. The catalogue and the
// level table stop the game; the sound recipe and the animation clip do not.
INSTANTIATE_TEST_SUITE_P(
    Content, BrokenContentTest,
    ::testing::Values(
        BrokenCase{"catalogue_not_json", {{"content/characters.json", "[{\"name\": \"Lion\",\n"}}, 2,
                   "content/characters.json: line 2, column 1: parse error"},
        BrokenCase{"catalogue_record_broken", {{"content/characters.json", CatalogueWithoutModels()}}, 2,
                   "content/characters.json: /3/levelModels: expected a list"},
        BrokenCase{"catalogue_is_a_folder", {{"content/characters.json", std::nullopt}}, 2,
                   "content/characters.json: not a regular file (a folder)"},
        BrokenCase{"level_row_broken", {{"levels.csv", "Level,Exp,Rope,Pull\n0,0,6,12\n1,4294967299,6,12\n"}}, 2,
                   "levels.csv: line 3: expected level,exp,ropeLen,maxPullSpeed"},
        BrokenCase{"level_table_missing", {{"levels.csv", std::nullopt}}, 2, "levels.csv: not a regular file"},
        BrokenCase{"sound_recipe_broken", {{"content/audio/hazards.json", "{\"Splash\": {\"voices\": 1e400}}"}}, 0,
                   "content/audio/hazards.json: /Splash/voices: number out of range: 1e400"},
        BrokenCase{"animation_clip_broken", {{"content/animations/player_run.json", "{\"length\": 1e39}"}}, 0,
                   "content/animations/player_run.json: /length: number out of range"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(BrokenStringTable, GoodLinesLoadAndTheHarnessAnswers) {
    TempDir dir;
    std::filesystem::path data = DataWithFiles(dir, {{"Loc_Strings.csv", LocStringsBroken()}});
    GameRun r = RunGame(dir,
                        "--headless --scene languages --lang en --content " + data.string() + " --data-dir " +
                            (dir.path() / "saves").string(),
                        "{\"cmd\":\"wait\",\"frames\":2}\n{\"cmd\":\"find\",\"object\":\"LanguageName\"}\n"
                        "{\"cmd\":\"find\",\"object\":\"CharacterName\"}\n");
    ASSERT_EQ(r.status, 0) << r.err;
    auto answers = r.Answers();
    ASSERT_EQ(answers.size(), 3u) << r.out;
    EXPECT_TRUE(answers[1]["ok"].get<bool>());
    // The bytes EF BF BD are U+FFFD, the replacement character: the bad byte is swapped for it and
    // the rest of the name is kept.
    EXPECT_NE(answers[1].dump().find("Engl\xEF\xBF\xBDish"), std::string::npos) << answers[1].dump();
    // Line 3 lost its texts, not the lines after it.
    EXPECT_NE(answers[2].dump().find("\"Aki\""), std::string::npos) << answers[2].dump();
    EXPECT_NE(r.err.find("Loc_Strings.csv:1: not valid UTF-8"), std::string::npos) << r.err;
    EXPECT_NE(r.err.find("Loc_Strings.csv:3: Incorrect number of columns (has 1, expected 13)"), std::string::npos)
        << r.err;
}

}  // namespace
}  // namespace tw::test
