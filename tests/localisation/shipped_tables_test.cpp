// Checks over the tables the game ships: every line where the line numbers expect it, every
// language filled, placeholders kept, and every text drawable in its language's fonts.
#include <gmock/gmock.h>

#include <fstream>
#include <regex>
#include <set>
#include <sstream>

#include "localisation/loc_ids.h"
#include "localisation/loc_manager.h"
#include "localisation/localisation.h"
#include "loc_fixture.h"
#include "platform/render/text/text.h"

namespace tw::test {
namespace {

// Binary mode keeps carriage returns as they are in the file. A file that cannot be opened gives
// an empty string and no error, so callers have to notice that themselves.
std::string ReadData(const char* name) {
    std::ifstream in(std::string(TW_TEST_DATA_DIR) + "/" + name, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

std::vector<std::string> Split(const std::string& s, char sep) {
    std::vector<std::string> out;
    std::string cell;
    std::istringstream in(s);
    while (std::getline(in, cell, sep)) out.push_back(cell);
    // getline gives no cell after a final separator: "a\t" would yield one cell, and this adds the
    // empty second one. Without it a row with an empty last language would look one cell short. An
    // empty string gives no cells.
    if (!s.empty() && s.back() == sep) out.emplace_back();
    return out;
}

// The placeholders a text carries: "[0]", "##", "#", "{0}", counted.
std::multiset<std::string> Placeholders(const std::string& text) {
    // Alternatives are tried from left to right, so "##" must stand before "#"; the other way
    // round, one "##" would count as two single marks.
    static const std::regex marks(R"(\[\d+\]|##|#|\{\d+\})");
    // A multiset ignores order, as a translation may move its placeholders, but still notices one
    // that is dropped or doubled.
    std::multiset<std::string> out;
    for (auto it = std::sregex_iterator(text.begin(), text.end(), marks); it != std::sregex_iterator(); ++it)
        out.insert(it->str());
    return out;
}

class ShippedTablesTest : public LocTest {};

TEST_F(ShippedTablesTest, InterfaceTableMatchesTheLineNumbers) {
    std::string text = ReadData("Loc_Strings.csv");
    ASSERT_FALSE(text.empty());
    LocManager* m = MakeManager(text);
    EXPECT_TRUE(Logged(LogLevel::Error).empty());
    ASSERT_EQ(m->allText.size(), static_cast<size_t>(kLocTableLines));

    // The keys, line by line, as the manager counts lines.
    std::vector<std::string> lines;
    for (std::string& l : Split(text, '\n')) {
        if (!l.empty() && l.back() == '\r') l.pop_back();
        // Decides which lines count, and so every number after them. Lines of only spaces and tabs
        // are dropped, except a line of exactly one space, which keeps its place.
        if (l.find_first_not_of(" \t") != std::string::npos || l == " ") lines.push_back(l);
    }
    ASSERT_EQ(lines.size(), static_cast<size_t>(kLocTableLines));
    const EnumInfo& ids = EnumInfoOf<LocIDs>();
    // None and a member for every line but the header (1) and the unused line 7.
    std::set<long long> values;
    for (const auto& member : ids.members) values.insert(member.second);
    // The 0 stands for None, which belongs to no line.
    std::set<long long> expected{0};
    for (int line = 2; line <= kLocTableLines; ++line)
        if (line != 7) expected.insert(line);
    EXPECT_EQ(values, expected);
    // The set above would hide two names with the same value, so the members are counted too. The
    // extra one is None.
    EXPECT_EQ(ids.members.size(), static_cast<size_t>(kLocIdCount) + 1);
    for (const auto& [name, value] : ids.members) {
        if (value == 0) continue;
        ASSERT_LE(value, kLocTableLines);
        // Ids count lines from 1 and the vector starts at 0, so id 2 is compared with the key in
        // lines[1].
        EXPECT_EQ(Split(lines[value - 1], '\t')[0], name) << "line " << value;
    }
    EXPECT_EQ(ids.NameOf(1), nullptr);
    EXPECT_EQ(ids.NameOf(7), nullptr);

    for (size_t i = 0; i < lines.size(); ++i) {
        std::vector<std::string> cells = Split(lines[i], '\t');
        // One key and thirteen languages. It stops the test on failure because the loop below
        // indexes up to cells[13].
        ASSERT_EQ(cells.size(), 14u) << "line " << i + 1;
        auto english = Placeholders(cells[1]);
        for (int l = 0; l < 13; ++l) {
            const std::string& cell = cells[l + 1];
            // A cell of nothing but spaces counts as unfilled, just like an empty one.
            EXPECT_NE(cell.find_first_not_of(' '), std::string::npos) << cells[0] << " language " << l;
            EXPECT_EQ(Placeholders(cell), english) << cells[0] << " language " << l << ": " << cell;
        }
    }
}

TEST_F(ShippedTablesTest, EnglishKeyedTableLoadsCleanly) {
    std::string text = ReadData("Localisation.tsv");
    auto table = Localisation::ReadStringTable(text);
    ASSERT_TRUE(table.has_value());
    EXPECT_TRUE(Logged(LogLevel::Error).empty());
    EXPECT_TRUE(Logged(LogLevel::Warning).empty());
    // The extra line is the header. A duplicate key or a newline at the end of the file would
    // break the equality: three rows must come from exactly four lines.
    EXPECT_EQ(Split(text, '\n').size(), table->size() + 1);  // every row made it in
    for (const char* english : {"There are no more characters to unlock.",
                                "You need ## More coins to unlock a new character", "Okay", "Yes", "No",
                                "Challenge Mode!", "Mute", "English", "Japanese", "Portuguese (Brazil)"})
    {
        std::string key = english;
        // Builds the key as the table holds it, in upper case. The cast matters because toupper is
        // undefined for a negative char.
        for (char& c : key) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
        EXPECT_EQ(table->count(key), 1u) << english;
    }
    for (const auto& [key, row] : *table) {
        ASSERT_EQ(row.size(), 13u) << key;
        for (size_t l = 0; l < row.size(); ++l) {
            EXPECT_FALSE(row[l].empty()) << key << " language " << l;
            EXPECT_EQ(Placeholders(row[l]), Placeholders(row[0])) << key << " language " << l;
        }
        // Each language its own wording where scripts differ.
        EXPECT_NE(row[static_cast<int>(Language::Japanese)], row[0]) << key;
        EXPECT_NE(row[static_cast<int>(Language::Arabic)], row[0]) << key;
    }
}

TEST_F(ShippedTablesTest, EveryTextDrawsWithoutMissingGlyphs) {
    ASSERT_TRUE(TextSystem::Get().Init());
    auto loc = Localisation::ReadStringTable(ReadData("Localisation.tsv"));
    ASSERT_TRUE(loc.has_value());
    LocManager* m = MakeManager(ReadData("Loc_Strings.csv"));
    ASSERT_EQ(m->allText.size(), static_cast<size_t>(kLocTableLines));
    for (int i = 0; i < Localisation::NumLanguages; ++i) {
        auto language = static_cast<Language>(i);
        TextStyle style;
        style.language = LanguageCode(language);
        // Everything a language can show, from both tables, is joined and measured in one go. A
        // failure therefore names the language and a count of glyphs, but not the text at fault.
        std::string all;
        for (int line = 2; line <= kLocTableLines; ++line) all += m->allText[line - 1].strings[static_cast<int>(LocManager::FromLanguage(language))] + "\n";
        for (const auto& [key, row] : *loc) all += row[i] + "\n";
        TextLayout layout = TextSystem::Get().Measure(all, style);
        EXPECT_EQ(layout.missingGlyphs, 0) << LanguageName(language);
        // The face drawn first is the language's own.
        auto faces = TextSystem::Get().FacesFor(style.language);
        ASSERT_FALSE(faces.empty()) << style.language;
    }
    // The four CJK languages each have their own face.
    std::set<std::string> cjk;
    // Two codes that share a first face would put the same family in twice, and the set would end
    // up smaller than four.
    for (const char* code : {"ja", "ko", "zh-Hans", "zh-Hant"}) cjk.insert(TextSystem::Get().FacesFor(code)[0].family);
    EXPECT_EQ(cjk.size(), 4u);
}

}  // namespace
}  // namespace tw::test
