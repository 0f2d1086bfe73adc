/*
 * Checks the manager that reads a tab-separated table and answers lookups by line number in the
 * current language. The test tables hold cells that end in their language index, so an expected
 * text such as "hello-3" names both the line and the column that were read. Line numbers start at
 * 1 and include the header. The later tests cover the two language numberings, the manager's own
 * and the one used in the preferences, and which labels a language change reaches. Only one
 * manager is published at a time, so tests that build one per case clear the shared pointer first.
 */
#include <gmock/gmock.h>

#include "localisation/loc_manager.h"
#include "localisation/ui_loc_text_label.h"
#include "loc_fixture.h"

namespace tw::test {
namespace {

using ::testing::HasSubstr;
using L = LocManager::Languages;

std::string SmallTable() {
    return LocRow("Key", "head") + "\n" + LocRow("Hello", "hello") + "\n" + LocRow("Bye", "bye") + "\n";
}

class LocManagerTest : public LocTest {};

TEST_F(LocManagerTest, LinesAreCountedAmongNonBlankLines) {
    // Blank lines (spaces, tabs, CR) do not count; CRLF endings are accepted.
    LocManager* m = MakeManager(LocRow("Key", "head") + "\r\n\r\n   \n\t\n" + LocRow("Hello", "hello") + "\r\n" +
                                LocRow("Bye", "bye"));
    // Six lines in the file leave three texts: the empty one, the one with spaces and the one with
    // a tab are dropped. The last line has no line end and still counts.
    ASSERT_EQ(m->allText.size(), 3u);
    m->currentLanguage = L::German;
    EXPECT_EQ(m->Get(1), "head-3");
    EXPECT_EQ(m->Get(2), "hello-3");
    EXPECT_EQ(m->Get(3), "bye-3");
    EXPECT_TRUE(Logged(LogLevel::Error).empty());
}

TEST_F(LocManagerTest, BadLinesKeepTheirPlaceAndAreReportedWithTheirLine) {
    // The key does not count as a cell, so this line is one short of 13 and lacks the last
    // language, Arabic.
    std::string twelve = "Short";
    for (int i = 0; i < 12; ++i) twelve += "\tx";
    std::string header = LocRow("Key", "h");
    std::string brokenHeader = header;
    // The bad byte replaces the "-" of the first cell. The literal is split because "\xff0" would
    // be read as one longer escape. "Key", the tab and "h" take five bytes, which makes the bad
    // one byte 6 of the message.
    brokenHeader.replace(brokenHeader.find("h-0"), 3, "h\xff" "0");
    const struct {
        const char* what;
        std::string table;
        int line;        // of the broken line, as the text id counts
        L language;
        std::string text;  // what that line then gives in that language
        std::string error;  // after "FILE:"
    } cases[] = {
        {"twelve cells", header + "\n\n" + twelve + "\n" + LocRow("After", "a"), 2, L::Arabic, "[MISSING!]",
         "3: Incorrect number of columns (has 12, expected 13); the missing texts show as \"[MISSING!]\"\n" + twelve},
        {"a single space is a data line", header + "\n \n" + LocRow("After", "a"), 2, L::French, "[MISSING!]",
         "2: Incorrect number of columns (has 1, expected 13); the missing texts show as \"[MISSING!]\"\n "},
        {"no tab: the whole line is the one cell", "JustAKey\n" + LocRow("After", "a"), 1, L::English, "JustAKey",
         "1: Incorrect number of columns (has 1, expected 13); the missing texts show as \"[MISSING!]\"\nJustAKey"},
        {"bad UTF-8 in the header", brokenHeader + "\n" + LocRow("After", "a"), 1, L::English, "h\xEF\xBF\xBD" "0",
         "1: not valid UTF-8 (at byte 6 of the line); the broken bytes show as U+FFFD"},
    };
    // The second case is a line of one space, which counts as data with a single cell, unlike the
    // line of three spaces in the test above.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // The managers of earlier cases still live in the scene. Without the reset the new one
        // would add a singleton error to the log compared below.
        LocManager::instance = nullptr;
        logStart = LogSystem::LastSeq();
        LocManager* m = MakeManager(c.table);
        // The good lines are kept, and the bad one keeps its number.
        ASSERT_EQ(m->allText.size(), static_cast<size_t>(c.line + 1));
        m->currentLanguage = c.language;
        EXPECT_EQ(m->Get(c.line), c.text);
        m->currentLanguage = L::German;
        // The good line after the broken one must keep its number, or every later text id would
        // shift.
        EXPECT_EQ(m->Get(c.line + 1), "a-3");
        // Exactly one error is allowed for each table, so the good line may not cause a message of
        // its own.
        EXPECT_THAT(Logged(LogLevel::Error), ::testing::ElementsAre(m->tableFile + ":" + c.error));
    }
}

TEST_F(LocManagerTest, ExtraCellsAreKeptAndIgnored) {
    LocManager* m = MakeManager(LocRow("Key", "h") + "\textra1\textra2\n");
    ASSERT_EQ(m->allText.size(), 1u);
    // 13 languages plus the two extra cells; the key is not stored among them.
    EXPECT_EQ(m->allText[0].strings.size(), 15u);
    m->currentLanguage = L::Arabic;
    EXPECT_EQ(m->Get(1), "h-12");
}

TEST_F(LocManagerTest, InvalidLineNumbersGiveNothing) {
    LocManager* m = MakeManager(SmallTable());
    // English is in every list, so a valid line would give an extra font and a factor of 0.5. The
    // invalid ones below must give neither.
    m->fontChangeLanguages = {L::English};
    m->languagesToUseDifferentSizes = {L::English};
    m->languageSizePercentages = {0.5f};
    // With three lines in the table, 4 is the first number past the end.
    for (int line : {0, -1, 4, 1000}) {
        SCOPED_TRACE(line);
        EXPECT_EQ(m->Get(line), "");
        // The outputs start with wrong values to show that a failed lookup resets them and does
        // not just leave them alone.
        std::string out = "stale";
        bool extra = true;
        std::optional<float> factor = 2.0f;
        EXPECT_FALSE(m->Get(line, out, extra, factor));
        EXPECT_EQ(out, "");
        EXPECT_FALSE(extra);
        EXPECT_FALSE(factor.has_value());
    }
    EXPECT_EQ(m->Get(LocIDs::None), "");
    EXPECT_EQ(m->Get(3), "bye-0");
}

TEST_F(LocManagerTest, EmptyCellShowsMissingMarker) {
    std::string row = "Gap";
    // Column 4 is Spanish. Its cell is empty between two tabs, so the row still has 13 cells.
    for (int i = 0; i < 13; ++i) row += i == 4 ? "\t" : "\tt" + std::to_string(i);
    LocManager* m = MakeManager(LocRow("Key", "h") + "\n" + row);
    m->currentLanguage = L::Spanish;
    EXPECT_EQ(m->Get(2), "[MISSING!]");
    m->currentLanguage = L::French;
    EXPECT_EQ(m->Get(2), "t1");
}

TEST_F(LocManagerTest, FontAndSizeFollowTheCurrentLanguage) {
    LocManager* m = MakeManager(SmallTable());
    m->fontChangeLanguages = {L::Japanese, L::Thai};
    // Languages and factors pair up by position, so Thai is given 0.8 first and 0.7 last.
    m->languagesToUseDifferentSizes = {L::Thai, L::Russian, L::Thai};
    m->languageSizePercentages = {0.8f, 0.9f, 0.7f};
    const struct {
        L language;
        bool extra;
        std::optional<float> factor;
    } cases[] = {
        {L::English, false, std::nullopt},
        {L::Japanese, true, std::nullopt},
        {L::Russian, false, 0.9f},
        {L::Thai, true, 0.7f},  // listed twice: the last entry wins
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.language));
        m->currentLanguage = c.language;
        std::string out;
        bool extra = false;
        std::optional<float> factor;
        ASSERT_TRUE(m->Get(2, out, extra, factor));
        EXPECT_EQ(out, "hello-" + std::to_string(static_cast<int>(c.language)));
        EXPECT_EQ(extra, c.extra);
        EXPECT_EQ(factor, c.factor);
    }
}

TEST_F(LocManagerTest, MissingTableAndSecondInstanceAreErrors) {
    GameObject* g = scene.CreateSuspended("Loc");
    auto* m = g->AddComponent<LocManager>();
    // Nothing writes this file, so opening it has to fail.
    m->tableFile = (dir.path() / "nowhere.csv").string();
    scene.FinishConstruction(g);
    // The message names the file that was looked for, not a folder of another platform.
    EXPECT_THAT(Logged(LogLevel::Error),
                ::testing::ElementsAre("Could not open CSV file " + m->tableFile + ": cannot read the file"));
    // A manager without a table still wakes and is published; its lookups simply give nothing.
    EXPECT_EQ(m->Get(1), "");
    EXPECT_EQ(LocManager::instance, m);

    logStart = LogSystem::LastSeq();
    // The shared pointer is deliberately left set here, so this manager meets an existing one and
    // has to give way.
    LocManager* second = MakeManager(SmallTable(), "Second");
    EXPECT_THAT(Logged(LogLevel::Error), ::testing::ElementsAre("Singleton instance already created"));
    EXPECT_EQ(LocManager::instance, m);
    scene.DestroyImmediate(second->gameObject());
    EXPECT_EQ(LocManager::instance, m);  // the loser leaving does not unpublish the winner
    scene.DestroyImmediate(g);
    EXPECT_EQ(LocManager::instance, nullptr);
}

TEST_F(LocManagerTest, NumberingsTranslateByName) {
    // Every language keeps its name through both numberings.
    for (int i = 0; i < Localisation::NumLanguages; ++i) {
        auto language = static_cast<Language>(i);
        L mine = LocManager::FromLanguage(language);
        // The round trip alone would also pass if two languages were swapped in both directions,
        // so the codes and the fixed pairs below are compared as well.
        EXPECT_EQ(LocManager::ToLanguage(mine), language) << LanguageName(language);
        EXPECT_EQ(LocManager::LanguageCode(mine), LanguageCode(language));
    }
    EXPECT_EQ(LocManager::FromLanguage(Language::Japanese), L::Japanese);
    EXPECT_EQ(LocManager::FromLanguage(Language::Chinese), L::Chinese_Simplified);
    EXPECT_EQ(LocManager::FromLanguage(Language::Russian), L::Russian);
    EXPECT_EQ(LocManager::FromLanguage(Language::Brazilian_Portuguese), L::Brazilian_Portuguese);
}

TEST_F(LocManagerTest, StartReadsTheStoredLanguageInTheLanguageNumbering) {
    // "CurrentLanguage" holds a Language value (as Localisation writes it): 5 is Japanese, which
    // must not come out as this manager's 5, Simplified Chinese.
    const struct {
        std::optional<int> stored;
        L expected;
    } cases[] = {
        {std::nullopt, L::Korean},  // nothing stored: the default
        {5, L::Japanese},
        {7, L::Chinese_Simplified},
        {9, L::Russian},
        {12, L::Brazilian_Portuguese},
        {99, L::Korean},  // damaged: the default
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.stored.value_or(-1));
        Prefs::DeleteAll();
        if (c.stored) Prefs::SetInt("CurrentLanguage", *c.stored);
        // Each case has its own scene, and the pointer is cleared so that its manager is accepted
        // as the first.
        LocManager::instance = nullptr;
        Scene fresh;
        GameObject* g = fresh.CreateSuspended("Loc");
        auto* m = g->AddComponent<LocManager>();
        m->tableFile = dir.Write("t.csv", SmallTable()).string();
        // Korean is not the first language in the numbering, so falling back to the default cannot
        // be mistaken for a plain zero.
        m->defaultLanguage = L::Korean;
        fresh.FinishConstruction(g);
        // The preference is read when the manager starts, which takes a frame.
        fresh.Frame(1.0f / 60.0f);
        EXPECT_EQ(m->currentLanguage, c.expected);
    }
}

TEST_F(LocManagerTest, SavedSelectionUsesTheLanguageNumbering) {
    LocManager* m = MakeManager(SmallTable());
    Step();
    m->SetLanguage(L::Thai);
    EXPECT_FALSE(Prefs::HasKey("CurrentLanguage"));  // SetLanguage alone does not persist
    m->SaveLanguageSelection();
    // The fallback of -1 is no language, so a missing key cannot pass for a saved choice.
    EXPECT_EQ(Prefs::GetInt("CurrentLanguage", -1), static_cast<int>(Language::Thai));
    // The other localisation class must see the same choice, because both work from the shared
    // setting.
    EXPECT_EQ(Localisation::CurrentLanguage(), Language::Thai);
}

TEST_F(LocManagerTest, RefreshReachesInactiveLabelsUnderTheManager) {
    LocManager* m = MakeManager(SmallTable());
    GameObject* hidden = scene.CreateGameObject("Hidden", m->transform());
    // The parent is switched off before the label is added, so the label is inactive in the scene
    // from the beginning.
    hidden->SetActive(false);
    GameObject* labelObject = scene.CreateSuspended("Label");
    labelObject->transform()->SetParent(hidden->transform());
    labelObject->AddComponent<Text>();
    auto* label = labelObject->AddComponent<UILocTextLabel>();
    label->csvLineNo = 3;
    scene.FinishConstruction(labelObject);
    GameObject* outside = scene.CreateSuspended("Outside");
    auto* outsideText = outside->AddComponent<Text>();
    outside->AddComponent<UILocTextLabel>()->csvLineNo = 3;
    scene.FinishConstruction(outside);
    Step();
    // Set after the first frame, so that only a refresh caused by SetLanguage could still change
    // it.
    outsideText->text = "untouched";
    m->SetLanguage(L::Korean);
    EXPECT_EQ(labelObject->GetComponent<Text>()->text, "bye-8");
    EXPECT_EQ(labelObject->GetComponent<Text>()->language, "ko");
    EXPECT_EQ(outsideText->text, "untouched");
}

}  // namespace
}  // namespace tw::test
