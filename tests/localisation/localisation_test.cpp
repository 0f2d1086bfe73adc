/*
 * Feeds small hand-built tables through Localisation and checks what it returns, what it logs and
 * what it keeps in Prefs. The parsing tests call ReadStringTable directly; most others build a
 * component with MakeLocalisation, switch the language and then look at strings, fonts or labels.
 * Much of Localisation's state is static, so tests that loop over cases clear what they depend on
 * before each case. Log checks count from logStart, which is moved forward wherever earlier
 * messages must not count.
 */
#include <gmock/gmock.h>

#include <cstdlib>

#include "localisation/localisation.h"
#include "localisation/localisation_string_finder.h"
#include "loc_fixture.h"

namespace tw::test {
namespace {

using ::testing::ElementsAre;

// A row whose cells are "<english>@<language index>".
std::string Row(const std::string& english) {
    // The first cell stays bare because it is the English wording. Row("Play") gives "Play",
    // "Play@1" and so on up to "Play@12", so an expected "Play@8" tells which column was read.
    std::string line = english;
    for (int i = 1; i < Localisation::NumLanguages; ++i) line += "\t" + english + "@" + std::to_string(i);
    return line;
}

// Adds a saved copy of LC_ALL to the fixture, because some tests change it to act as a device set
// to another language.
class LocalisationTest : public LocTest {
protected:
    void SetUp() override {
        LocTest::SetUp();
        // Copied into a string because a later setenv may invalidate what getenv points to. An
        // unset variable leaves the optional empty, which is different from a variable set to "".
        if (const char* v = std::getenv("LC_ALL")) savedLcAll = v;
    }
    void TearDown() override {
        // The environment belongs to the whole process, so a locale left behind would reach later
        // tests. A variable that was unset at the start is removed again, not set to an empty
        // value.
        if (savedLcAll)
            ::setenv("LC_ALL", savedLcAll->c_str(), 1);
        else
            ::unsetenv("LC_ALL");
        LocTest::TearDown();
    }
    std::optional<std::string> savedLcAll;
    // The first row ends in "\r\n" and the last has no line ending at all: a trailing newline
    // would count as one more, empty row and log an error.
    std::string Table() { return HeaderRow() + "\n" + Row("Play") + "\r\n" + Row("Challenge Mode!"); }
};

TEST_F(LocalisationTest, HeaderMustNameTheThirteenLanguagesInOrder) {
    std::string header = HeaderRow();
    std::string swapped = header;
    // The replacement has the same length, so the rest of the header stays as it was.
    swapped.replace(swapped.find("French"), 6, "FRENCH");  // case does not matter...
    // Exchanges the first two names and keeps everything from Italian on. The count is still
    // thirteen, so the order check must be the one that refuses it.
    std::string misordered = "French\tEnglish" + header.substr(header.find("\tItalian"));
    const struct {
        const char* what;
        std::string header;
        const char* error;  // nullptr: valid
    } cases[] = {
        {"as written", header, nullptr},
        {"other case", swapped, nullptr},
        {"carriage return", header + "\r", nullptr},
        {"twelve", header.substr(0, header.rfind('\t')), "Language table invalid: check number of languages in table and enum"},
        {"fourteen", header + "\tKlingon", "Language table invalid: check number of languages in table and enum"},
        {"order", misordered, "Language table invalid: check order and spelling of languages in table and enum"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        logStart = LogSystem::LastSeq();
        // A valid header fills this static list. Without the clearing, names from an earlier case
        // would still be there when a refused header is expected to leave it empty.
        Localisation::LanguageNames.clear();
        auto table = Localisation::ReadStringTable(c.header + "\n" + Row("Play"));
        if (c.error) {
            EXPECT_FALSE(table.has_value());
            EXPECT_THAT(Logged(LogLevel::Error), ElementsAre(c.error));
            EXPECT_TRUE(Localisation::LanguageNames.empty());
        } else {
            ASSERT_TRUE(table.has_value());
            EXPECT_EQ(table->count("PLAY"), 1u);
            EXPECT_EQ(Localisation::LanguageNames.size(), 13u);
            EXPECT_TRUE(Logged(LogLevel::Error).empty());
            // The six characters after the first tab are the second name: "French" in the first
            // case, "FRENCH" in the second. The comparison ignores case, but the name is kept as
            // spelled.
            EXPECT_EQ(Localisation::LanguageNames[1], c.header.substr(c.header.find('\t') + 1, 6));  // as written
        }
    }
}

TEST_F(LocalisationTest, ShortRowEndsTheTable) {
    // The broken row has two cells instead of thirteen. Reading stops there and does not skip it,
    // so "Two" is lost although its row is complete, and the empty line at the end adds no second
    // message.
    auto table = Localisation::ReadStringTable(HeaderRow() + "\n" + Row("One") + "\nBroken\tcell\n" + Row("Two") + "\n");
    ASSERT_TRUE(table.has_value());
    EXPECT_EQ(table->size(), 1u);
    EXPECT_EQ(table->count("ONE"), 1u);
    EXPECT_THAT(Logged(LogLevel::Error), ElementsAre("not enough entries for string: Broken"));
}

TEST_F(LocalisationTest, BrokenUtf8IsMendedAndReportedWithItsLine) {
    std::string broken = "Bad";
    // Cell 2 ends in 0xC3, which opens a two-byte UTF-8 sequence, but a tab follows instead of the
    // second byte.
    for (int i = 1; i < 13; ++i) broken += i == 2 ? "\tcaf\xc3" : "\tok";
    auto table = Localisation::ReadStringTable(HeaderRow() + "\n" + Row("One") + "\n" + broken + "\n" + Row("Two"),
                                               "tables/words.tsv");
    ASSERT_TRUE(table.has_value());
    EXPECT_EQ(table->size(), 3u);
    // EF BF BD is U+FFFD in UTF-8. The one stray byte becomes one replacement character, and the
    // tab after it still separates the cells.
    EXPECT_EQ(table->at("BAD")[2], "caf\xEF\xBF\xBD");
    EXPECT_THAT(Logged(LogLevel::Error),
                ElementsAre("tables/words.tsv:3: not valid UTF-8 (at byte 11 of the line); the broken bytes show as U+FFFD"));
}

TEST_F(LocalisationTest, TrailingEmptyLineEndsTheTableWithAMessage) {
    // The final newline leaves an empty last line, which is taken for a row with too few cells.
    // The message quotes its first cell, so nothing follows the colon.
    auto table = Localisation::ReadStringTable(HeaderRow() + "\n" + Row("One") + "\n");
    ASSERT_TRUE(table.has_value());
    EXPECT_EQ(table->size(), 1u);
    EXPECT_THAT(Logged(LogLevel::Error), ElementsAre("not enough entries for string: "));
}

TEST_F(LocalisationTest, DuplicateKeysKeepTheFirstRow) {
    // Keys are upper-cased English, so "PLAY" collides with "Play". Column 1 tells which row won:
    // "Play@1" for the first, "second" for the other.
    std::string second = "PLAY";
    for (int i = 1; i < 13; ++i) second += "\tsecond";
    auto table = Localisation::ReadStringTable(HeaderRow() + "\n" + Row("Play") + "\n" + second);
    ASSERT_TRUE(table.has_value());
    EXPECT_EQ(table->at("PLAY")[1], "Play@1");
    EXPECT_THAT(Logged(LogLevel::Warning),
                ElementsAre("Duplicate entry in localisation string table for the English \"PLAY\""));
}

TEST_F(LocalisationTest, LookupsByEnglishWording) {
    MakeLocalisation(Table());
    Localisation::SetLanguage(Language::Korean);
    EXPECT_EQ(Localisation::GetLocalisedString("Play"), "Play@8");
    EXPECT_EQ(Localisation::GetLocalisedString("CHALLENGE mode!"), "Challenge Mode!@8");  // any case
    EXPECT_TRUE(Localisation::CheckLocalisedString("play"));
    EXPECT_FALSE(Localisation::CheckLocalisedString("Quit"));

    // A text the table lacks comes back as it was passed in, so a label still shows something, and
    // the miss is logged as an error.
    EXPECT_EQ(Localisation::GetLocalisedString("Quit"), "Quit");
    EXPECT_THAT(Logged(LogLevel::Error), ElementsAre("\"Quit\" not found in localisation table!"));

    // English is never looked up, even for texts the table lacks.
    logStart = LogSystem::LastSeq();
    Localisation::SetLanguage(Language::English);
    EXPECT_EQ(Localisation::GetLocalisedString("Quit"), "Quit");
    EXPECT_TRUE(Logged(LogLevel::Error).empty());
}

TEST_F(LocalisationTest, BadHeaderLeavesTheTableAbsentAndRetries) {
    MakeLocalisation("English\tFrench\n" + Row("Play"));
    EXPECT_FALSE(Localisation::strings.has_value());
    EXPECT_FALSE(Localisation::CheckLocalisedString("Play"));
    Localisation::SetLanguage(Language::French);
    // Skips whatever loading and the calls above have logged, so the expected list below holds the
    // messages of this one lookup.
    logStart = LogSystem::LastSeq();
    EXPECT_EQ(Localisation::GetLocalisedString("Play"), "Play");
    // Read again (and failed again), then the not-found error.
    EXPECT_THAT(Logged(LogLevel::Error),
                ElementsAre("Language table invalid: check number of languages in table and enum",
                            "\"Play\" not found in localisation table!"));
}

TEST_F(LocalisationTest, ReversedLanguagesComeBackReversed) {
    std::string row = "Abc";
    // The Arabic cell is "ABC" and the others are "abc", so "CBA" proves two things at once: the
    // right column was read, and it was reversed.
    for (int i = 1; i < 13; ++i) row += i == static_cast<int>(Language::Arabic) ? "\tABC" : "\tabc";
    MakeLocalisation(HeaderRow() + "\n" + row, {}, {Language::Arabic});
    Localisation::SetLanguage(Language::Arabic);
    EXPECT_TRUE(Localisation::CurrentReverseStrings);
    EXPECT_EQ(Localisation::GetLocalisedString("Abc"), "CBA");
    Localisation::SetLanguage(Language::French);
    EXPECT_FALSE(Localisation::CurrentReverseStrings);
    EXPECT_EQ(Localisation::GetLocalisedString("Abc"), "abc");
    // Characters, not bytes.
    EXPECT_EQ(Localisation::ReverseString("سلام"), "مالس");
    EXPECT_EQ(Localisation::ReverseString(""), "");
}

TEST_F(LocalisationTest, SetLanguageStoresUnflushedAndCycles) {
    MakeLocalisation(Table());
    int fired = 0;
    Localisation::Subscribe([&] { ++fired; });
    Localisation::SetLanguage(std::string_view("chinese_traditional"));
    // Names are matched in any case, and the index is what gets stored: Chinese_Traditional is 6.
    EXPECT_EQ(Prefs::GetInt("CurrentLanguage"), 6);
    EXPECT_EQ(fired, 1);
    Localisation::SetLanguage(std::string_view("Brazilian_Portuguese"));
    // Brazilian_Portuguese is the last language, index 12, so one step leads back to index 0.
    Localisation::CycleLanguage();
    EXPECT_EQ(Localisation::CurrentLanguage(), Language::English);  // wraps
    Localisation::SetLanguage(std::string_view("Klingon"));
    EXPECT_EQ(Localisation::CurrentLanguage(), Language::English);
    // Two named choices and one cycle make three. The unknown name leaves the language alone and
    // notifies nobody.
    EXPECT_EQ(fired, 3);
}

TEST_F(LocalisationTest, LanguageTextsShowTheHeaderName) {
    Localisation* l = MakeLocalisation(Table(), {FontGroup{{{"Latin", {Language::English, Language::Russian}},
                                                              {"Thai Face", {Language::Thai}}}}});
    GameObject* g = scene.CreateGameObject("LanguageName");
    auto* text = g->AddComponent<Text>();
    text->font = "Latin";
    l->languageTexts = {text};
    Localisation::SetLanguage(Language::Thai);
    // "Thai" is no row of Table(), so it can only come from the header. The font moves to the face
    // listed for Thai in the group that holds "Latin".
    EXPECT_EQ(text->text, "Thai");
    EXPECT_EQ(text->font, "Thai Face");
    EXPECT_EQ(text->language, "th");
}

TEST_F(LocalisationTest, FontGroupsPickTheFaceOfTheLanguage) {
    // Two faces list Japanese, so their order within the group decides which one is picked.
    FontGroup rounded{{{"Round Latin", {Language::English, Language::French}},
                       {"Round JP", {Language::Japanese}},
                       {"Round JP 2", {Language::Japanese}}}};
    FontGroup plain{{{"Plain", {Language::English}}}};
    MakeLocalisation(Table(), {plain, rounded});
    EXPECT_EQ(Localisation::GetFontGroup("Round JP"), &Localisation::Inst()->fontGroups[1]);
    EXPECT_EQ(Localisation::GetFontGroup("Unknown"), nullptr);
    Localisation::SetLanguage(Language::Japanese);
    EXPECT_EQ(Localisation::GetLocalisedFont("Round Latin"), "Round JP");  // the first entry for it
    logStart = LogSystem::LastSeq();
    // The group of "Plain" has no Japanese entry. The answer is an empty optional, not the font
    // passed in, so a caller can tell the failure from a match.
    EXPECT_EQ(Localisation::GetLocalisedFont("Plain"), std::nullopt);
    EXPECT_THAT(Logged(LogLevel::Error), ElementsAre("Could not equivalent font for \"Plain"));
}

TEST_F(LocalisationTest, StringFinderFollowsLanguageChangesWhileActive) {
    MakeLocalisation(Table(), {FontGroup{{{"Latin", {Language::English, Language::German}},
                                          {"Korean Face", {Language::Korean}}}}});
    // Built suspended so that text and font are set before the finder wakes, because it takes its
    // English wording from the text it finds then.
    GameObject* g = scene.CreateSuspended("Label");
    auto* text = g->AddComponent<Text>();
    text->text = "Play";
    text->font = "Latin";
    auto* finder = g->AddComponent<LocalisationStringFinder>();
    scene.FinishConstruction(g);
    EXPECT_EQ(finder->EnglishVersion, "Play");
    EXPECT_EQ(text->text, "Play");

    Localisation::SetLanguage(Language::Korean);
    EXPECT_EQ(text->text, "Play@8");
    EXPECT_EQ(text->font, "Korean Face");
    EXPECT_EQ(text->language, "ko");

    // A language without an entry in the group keeps the font, with an error naming everything.
    logStart = LogSystem::LastSeq();
    Localisation::SetLanguage(Language::Thai);
    // Wording and font are settled separately: the Thai text, index 10, is shown even though no
    // face was found for it.
    EXPECT_EQ(text->text, "Play@10");
    EXPECT_EQ(text->font, "Korean Face");
    EXPECT_THAT(Logged(LogLevel::Error),
                ElementsAre("Could not equivalent font for \"Korean Face\" to translate \"Play\" into Thai"));

    g->SetActive(false);
    // Switching the object off ends its subscription. Switching it on subscribes again and
    // translates at once, which is how the missed change to German is caught up.
    EXPECT_EQ(Localisation::SubscriberCount(), 0u);
    Localisation::SetLanguage(Language::German);
    EXPECT_EQ(text->text, "Play@10");  // inactive: not updated
    g->SetActive(true);
    // The lookup starts from EnglishVersion. The text on show, "Play@10", is no key of the table
    // and could not be translated again.
    EXPECT_EQ(text->text, "Play@3");  // the English wording was kept
    EXPECT_EQ(Localisation::SubscriberCount(), 1u);

    // Texts set by code: the new English wording is translated from then on.
    finder->Init(std::string("Challenge Mode!"));
    finder->LocaliseLabel();
    EXPECT_EQ(text->text, "Challenge Mode!@3");
}

TEST_F(LocalisationTest, FirstStartMapsTheDeviceLanguageOnce) {
    // For Chinese the part after the language decides: zh and zh_CN give Chinese, while zh_TW,
    // zh_HK and zh-Hant give Chinese_Traditional. Locales with no match of their own here, pt_BR
    // among them, start in English.
    const struct {
        const char* locale;
        Language expected;
    } cases[] = {
        {"fr_FR.UTF-8", Language::French},      {"de_AT", Language::German},
        {"it_IT", Language::Italian},           {"es_MX.UTF-8", Language::Spanish},
        {"ja_JP.UTF-8", Language::Japanese},    {"ko_KR", Language::Korean},
        {"ru_RU", Language::Russian},           {"th_TH", Language::Thai},
        {"ar_EG", Language::Arabic},            {"zh_CN", Language::Chinese},
        {"zh", Language::Chinese},              {"zh_TW.UTF-8", Language::Chinese_Traditional},
        {"zh-Hant", Language::Chinese_Traditional}, {"zh_HK", Language::Chinese_Traditional},
        {"pt_BR.UTF-8", Language::English},     {"nl_NL", Language::English},
        {"C", Language::English},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.locale);
        // Makes each case a first start: the stored "LanguageDetected" from the case before would
        // switch detection off, and ResetShared drops the static state.
        Prefs::DeleteAll();
        Localisation::ResetShared();
        Prefs::SetInt("CurrentLanguage", static_cast<int>(Language::Thai));  // stale choice is replaced
        ::setenv("LC_ALL", c.locale, 1);
        Scene fresh;
        GameObject* g = fresh.CreateSuspended("Localisation");
        g->AddComponent<Localisation>()->stringTable = dir.Write("l.tsv", Table()).string();
        fresh.FinishConstruction(g);
        fresh.Frame(1.0f / 60.0f);
        EXPECT_EQ(Localisation::CurrentLanguage(), c.expected);
        EXPECT_EQ(Prefs::GetInt("LanguageDetected"), 1);
    }
}

TEST_F(LocalisationTest, LaterStartsKeepTheChosenLanguage) {
    // With this flag set the Japanese locale below is ignored and the stored German stays.
    Prefs::SetInt("LanguageDetected", 1);
    Prefs::SetInt("CurrentLanguage", static_cast<int>(Language::German));
    ::setenv("LC_ALL", "ja_JP.UTF-8", 1);
    MakeLocalisation(Table());
    Step();
    EXPECT_EQ(Localisation::CurrentLanguage(), Language::German);
}

TEST_F(LocalisationTest, ARunLanguageIsShownButNeverStoredAndThePlayersChoiceEndsIt) {
    ::setenv("LC_ALL", "fr_FR.UTF-8", 1);
    // The override wins over LC_ALL for what is shown, while detection still stores the French of
    // LC_ALL.
    DeviceLocale::Override("ja");
    MakeLocalisation(Table());
    Step();
    EXPECT_EQ(Localisation::CurrentLanguage(), Language::Japanese);
    EXPECT_EQ(Localisation::GetLocalisedString("Play"), "Play@5");
    // The fallback -1 is no language index, so a missing key cannot pass for English, which is 0.
    EXPECT_EQ(Prefs::GetInt("CurrentLanguage", -1), static_cast<int>(Language::French)) << "the device's, detected";
    EXPECT_EQ(Prefs::GetInt("LanguageDetected"), 1);
    // The language list is the player's own choice: stored, and the run's language is over.
    Localisation::SetLanguage(Language::German);
    EXPECT_FALSE(Localisation::RunLanguage().has_value());
    EXPECT_EQ(Localisation::CurrentLanguage(), Language::German);
    EXPECT_EQ(Prefs::GetInt("CurrentLanguage", -1), static_cast<int>(Language::German));
}

}  // namespace
}  // namespace tw::test
