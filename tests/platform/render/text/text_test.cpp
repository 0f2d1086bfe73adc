/*
 * Checks how text is laid out and drawn in thirteen languages, from the choice of fonts to line
 * breaks, effects and caching. Measure() gives a layout of lines and runs, Render() gives the same
 * layout with an image, and the tests look at positions, fonts and inked pixels instead of stored
 * pictures. They share one TextSystem, started once per suite with the machine's fonts; a test
 * that starts it with other options has to bring the default back. A table of sample sentences
 * feeds the tests that go through the languages.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "platform/base/log.h"
#include "platform/render/text/text.h"
#include "support/temp_dir.h"
#include "text_test_support.h"

namespace tw {
namespace {

namespace fs = std::filesystem;
using test::InkBox;
using test::InkOf;

class TextTest : public ::testing::Test {
protected:
    // gtest calls this once before the suite, and again for a suite whose fixture inherits it, so
    // the fonts are not loaded anew for each test.
    static void SetUpTestSuite() { InitDefault(); }
    static void TearDownTestSuite() { TextSystem::Get().Shutdown(); }
    // A function of its own because it is also the way back to the normal fonts after a test has
    // called Init() with other options. ASSERT_TRUE leaves just this function, not its caller.
    static void InitDefault() {
        std::string error;
        ASSERT_TRUE(TextSystem::Get().Init(&error)) << error;
    }
    static TextSystem& text() { return TextSystem::Get(); }

    static TextStyle Style(const std::string& language, float size = 40.0f) {
        TextStyle s;
        s.language = language;
        s.size = size;
        return s;
    }
    // The source text of a line without its trailing spaces.
    static std::string LineText(const std::string& source, const TextLayout::Line& line) {
        // begin and end count bytes of the UTF-8 source, not characters. Taking off trailing ' '
        // bytes can't cut a character in two, as no byte of a multi-byte character equals a space.
        std::string s = source.substr(line.begin, line.end - line.begin);
        while (!s.empty() && s.back() == ' ') s.pop_back();
        return s;
    }
};

// --- every language ----------------------------------------------------------------------------

struct Sample {
    const char* language;
    const char* sentence;
    const char* family;  // the face that draws its letters
};

// One row for each supported language; the first test compares the number with
// TextSystem::Languages(), and the gallery's height check counts 13 rows. A new language needs a
// new row here.
const Sample kSamples[] = {
    {"en", "Tap and hold to jump!", "Noto Sans"},
    {"fr", "Touchez et maintenez pour sauter\u00A0!", "Noto Sans"},
    {"it", "Tocca e tieni premuto per saltare più in alto!", "Noto Sans"},
    {"de", "Tippen und halten, um über die Felsen zu springen!", "Noto Sans"},
    {"es", "¡Mantén pulsado para saltar más alto!", "Noto Sans"},
    {"pt", "Toque e segure para pular mais alto, leão!", "Noto Sans"},
    {"ru", "Нажми и держи, чтобы прыгнуть выше!", "Noto Sans"},
    {"ja", "長押しでジャンプ！コインを集めよう。", "Noto Sans CJK JP"},
    {"ko", "길게 눌러서 점프하세요! 코인을 모아요.", "Noto Sans CJK KR"},
    {"zh-Hans", "按住屏幕跳得更高！收集金币吧。", "Noto Sans CJK SC"},
    {"zh-Hant", "按住螢幕跳得更高！收集金幣吧。", "Noto Sans CJK TC"},
    {"th", "แตะค้างไว้เพื่อกระโดดให้สูงขึ้น!", "Noto Sans Thai"},
    {"ar", "المس مع الاستمرار للقفز أعلى!", "Noto Sans Arabic"},
};

TEST_F(TextTest, EveryLanguageRendersItsSampleWithItsOwnFont) {
    ASSERT_EQ(std::size(kSamples), TextSystem::Languages().size());
    for (const auto& sample : kSamples) {
        SCOPED_TRACE(sample.language);
        TextLayout layout;
        Image image = text().Render(sample.sentence, Style(sample.language), &layout);
        EXPECT_EQ(layout.missingGlyphs, 0);
        ASSERT_FALSE(image.empty());
        EXPECT_GT(InkOf(image), 1000);  // a sentence of real glyphs, not a few boxes
        ASSERT_EQ(layout.lines.size(), 1u);
        // Searched across the runs because a sentence can mix faces: runs go from left to right,
        // so in Arabic the closing "!" stands before the letters and may come from another face.
        bool ownFont = false;
        for (const auto& run : layout.lines[0].runs) ownFont = ownFont || run.font == sample.family;
        EXPECT_TRUE(ownFont) << "first run font: " << layout.lines[0].runs.front().font;
        EXPECT_EQ(TextSystem::Get().FacesFor(sample.language).front().family, sample.family);
    }
}

TEST_F(TextTest, CjkLanguagesTakeTheirOwnFaceOfTheCollection) {
    struct Case {
        const char* language;
        const char* family;
    } cases[] = {{"ja", "Noto Sans CJK JP"},
                 {"ko", "Noto Sans CJK KR"},
                 {"zh-Hans", "Noto Sans CJK SC"},
                 {"zh-Hant", "Noto Sans CJK TC"}};
    std::vector<int> indices;
    std::string file;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.language);
        const FontFaceInfo face = text().FacesFor(c.language).front();
        EXPECT_EQ(face.family, c.family);
        EXPECT_FALSE(face.bold);
        // The first case sets the file and the others must name the same one; the languages differ
        // in the face index within it.
        if (file.empty()) file = face.file;
        EXPECT_EQ(face.file, file);  // one collection
        indices.push_back(face.faceIndex);
    }
    // unique() needs equal values side by side, hence the sort. With 0, 2, 2, 3 it would return an
    // iterator before end() and the check would fail.
    std::sort(indices.begin(), indices.end());
    EXPECT_EQ(std::unique(indices.begin(), indices.end()), indices.end()) << "two languages share a face";
    // Regional forms differ: the same ideograph is drawn differently in JP and SC.
    Image jp = text().Render("直", Style("ja", 64));
    Image sc = text().Render("直", Style("zh-Hans", 64));
    EXPECT_NE(jp.rgba, sc.rgba);
}

// A region is dropped (pt-BR is pt), case and the underscore don't matter, and zh_TW gives
// Traditional Chinese though it names no script, while plain zh gives Simplified. An unknown code
// such as xx gets the Latin face and reads left to right.
TEST_F(TextTest, LanguageCodesAreUnderstoodInTheirUsualSpellings) {
    struct Case {
        const char* code;
        const char* family;
        bool rtl;
    } cases[] = {{"pt-BR", "Noto Sans", false},       {"zh", "Noto Sans CJK SC", false},
                 {"zh_TW", "Noto Sans CJK TC", false}, {"zh-Hant-HK", "Noto Sans CJK TC", false},
                 {"ZH-hans", "Noto Sans CJK SC", false}, {"ja-JP", "Noto Sans CJK JP", false},
                 {"ar-EG", "Noto Sans Arabic", true},    {"xx", "Noto Sans", false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.code);
        EXPECT_EQ(text().FacesFor(c.code).front().family, c.family);
        EXPECT_EQ(TextSystem::IsRightToLeft(c.code), c.rtl);
    }
    EXPECT_EQ(TextSystem::LanguageName("th"), "Thai");
    EXPECT_EQ(TextSystem::LanguageName("zh-Hant"), "Traditional Chinese");
}

TEST_F(TextTest, CharactersOutsideTheLanguagesFontComeFromAnother) {
    struct Case {
        const char* language;
        const char* text;
        std::vector<std::string> families;  // of the runs, left to right
    } cases[] = {
        // Thai has no "!" of its own; the Latin face draws it, and the mark stays with its base.
        {"th", "กระโดด!", {"Noto Sans Thai", "Noto Sans"}},
        // A Latin name inside Japanese keeps Latin letters; digits follow their neighbours.
        {"ja", "Tumblewickで100点", {"Noto Sans", "Noto Sans CJK JP"}},
        // Hangul in an English line.
        {"en", "Hi 안녕", {"Noto Sans", "Noto Sans CJK KR"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        TextLayout layout = text().Measure(c.text, Style(c.language));
        EXPECT_EQ(layout.missingGlyphs, 0);
        ASSERT_EQ(layout.lines.size(), 1u);
        std::vector<std::string> families;
        for (const auto& run : layout.lines[0].runs) families.push_back(run.font);
        // Comparing the whole list also fixes the number of runs: in the Japanese case "で100点"
        // must be one run, so the digits may not switch to the Latin face and back.
        EXPECT_EQ(families, c.families);
    }
}

// --- right to left -----------------------------------------------------------------------------

// Where the prefix's ink matches the whole line's best, by column profiles.
int BestOffset(const Image& whole, const Image& prefix) {
    // Slides the prefix's column profile across the whole line's and adds up the absolute
    // differences at each offset; the smallest sum wins and a tie keeps the leftmost. With columns
    // 0 5 9 0 and a prefix 9 0 the sums are 14, 13 and 0, so the result is 2.
    const auto a = test::ColumnInk(whole), b = test::ColumnInk(prefix);
    int best = 0;
    double bestCost = 1e300;
    for (int off = 0; off + static_cast<int>(b.size()) <= static_cast<int>(a.size()); ++off) {
        double cost = 0;
        for (size_t i = 0; i < b.size(); ++i) cost += std::abs(a[off + i] - b[i]);
        if (cost < bestCost) bestCost = cost, best = off;
    }
    return best;
}

TEST_F(TextTest, FirstWordSitsAtTheStartOfItsDirection) {
    struct Case {
        const char* language;
        const char* first;
        // Starts with a space, so the first word is shaped alike alone and in the line: an Arabic
        // letter could otherwise join the next word.
        const char* rest;
        bool rightToLeft;
    } cases[] = {
        {"ar", "مرحبا", " بك في اللعبة", true},
        {"ar", "اقفز", " عاليا", true},
        {"en", "Hello", " there, friend", false},
        {"th", "สวัสดี", " เพื่อน", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.first) + c.rest);
        TextLayout layout;
        const Image whole = text().Render(std::string(c.first) + c.rest, Style(c.language), &layout);
        const Image prefix = text().Render(c.first, Style(c.language));
        ASSERT_FALSE(whole.empty());
        ASSERT_FALSE(prefix.empty());
        // Keeps the two possible places more than 20 pixels apart, far beyond the tolerance of 2,
        // so a match at the wrong end can't pass.
        ASSERT_LT(prefix.width + 20, whole.width);
        const int expected = c.rightToLeft ? whole.width - prefix.width : 0;
        EXPECT_NEAR(BestOffset(whole, prefix), expected, 2);
        ASSERT_EQ(layout.lines.size(), 1u);
        EXPECT_EQ(layout.lines[0].rightToLeft, c.rightToLeft);
    }
}

TEST_F(TextTest, ArabicJoinsItsLetters) {
    // Joined, a word is narrower than its letters set apart, and the letters touch.
    const std::string word = "سلام";
    const std::string apart = "س ل ا م";
    const float joined = text().Measure(word, Style("ar")).width;
    float letters = 0;
    for (const char* l : {"س", "ل", "ا", "م"}) letters += text().Measure(l, Style("ar")).width;
    EXPECT_LT(joined, letters - 4);
    // The joined word's ink is one connected stretch across most of its columns.
    const Image img = text().Render(word, Style("ar", 64));
    const auto cols = test::ColumnInk(img);
    const auto box = InkBox(img);
    int empty = 0;
    for (int x = box.x0; x <= box.x1; ++x) empty += cols[x] == 0;
    EXPECT_LE(empty, 2);
    // The control: spaces keep the letters from joining, so the same kind of count must find clear
    // gaps. Without it a profile that never reads 0 would pass the check above.
    const Image spaced = text().Render(apart, Style("ar", 64));
    const auto sc = test::ColumnInk(spaced);
    int gaps = 0;
    for (int v : sc) gaps += v == 0;
    EXPECT_GT(gaps, 10);
}

TEST_F(TextTest, MixedDirectionsAreOrderedByBidi) {
    // Logical: "collect" 25 "coins" "in" Tumblewick. Read right to left, so Tumblewick is drawn
    // leftmost and the first Arabic word rightmost; the number reads left to right.
    const std::string s = "اجمع 25 عملة في Tumblewick";
    TextLayout layout = text().Measure(s, Style("ar"));
    ASSERT_EQ(layout.lines.size(), 1u);
    const auto& runs = layout.lines[0].runs;
    // Finds the run holding the first byte of piece. A piece not in the text gives npos, which no
    // run contains, and so null. The pointers lead into layout, which has to stay alive while they
    // are used.
    auto runAt = [&](const std::string& piece) -> const TextLayout::Run* {
        const size_t at = s.find(piece);
        for (const auto& r : runs)
            if (r.begin <= at && at < r.end) return &r;
        return nullptr;
    };
    const auto* latin = runAt("Tumblewick");
    const auto* first = runAt("اجمع");
    const auto* number = runAt("25");
    ASSERT_TRUE(latin && first && number);
    EXPECT_EQ(latin->font, "Noto Sans");
    EXPECT_FALSE(latin->rightToLeft);
    EXPECT_FALSE(number->rightToLeft);
    EXPECT_TRUE(first->rightToLeft);
    // Byte offsets grow with the logical order and x with the order on screen. The last word of
    // the sentence has the smallest x and the first word the largest, with the number between.
    EXPECT_LT(latin->x, number->x);
    EXPECT_LT(number->x, first->x);
    for (const auto& r : runs) {
        EXPECT_LE(r.x, first->x);
        EXPECT_GE(r.x, latin->x);
    }
    // Runs tile the line left to right without overlap.
    for (size_t i = 1; i < runs.size(); ++i) EXPECT_FLOAT_EQ(runs[i].x, runs[i - 1].x + runs[i - 1].width);
    // An English line quoting Arabic stays left to right.
    TextLayout en = text().Measure("Say مرحبا to the lion", Style("en"));
    EXPECT_FALSE(en.lines[0].rightToLeft);
    EXPECT_EQ(en.missingGlyphs, 0);
}

// --- Thai ----------------------------------------------------------------------------------------

TEST_F(TextTest, ThaiMarksStackOnTheirBase) {
    struct Case {
        const char* bare;
        const char* marked;
    } cases[] = {{"ก", "ก้"}, {"ป", "ปั้"}, {"ด", "ดี่"}, {"ส", "สุ"}, {"น", "นํ้า"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.marked);
        // Size 64 makes the marks tall enough to tell from rounding: the ink has to grow by more
        // than 4 pixels in height.
        const TextLayout bare = text().Measure(c.bare, Style("th", 64));
        const TextLayout marked = text().Measure(c.marked, Style("th", 64));
        EXPECT_EQ(marked.missingGlyphs, 0);
        // This case ends in a vowel sign that stands beside the consonant and has a width of its
        // own, so about two widths are allowed. In the others the marks must not widen the text,
        // with 1 unit left for rounding.
        if (std::string(c.marked) == "นํ้า") {
            EXPECT_LT(marked.width, 2.2f * bare.width);  // two bases, the marks add nothing
        } else {
            EXPECT_LE(marked.width, bare.width + 1.0f);
        }
        // The mark is drawn: above or below the base, not beside it.
        const auto b = InkBox(text().Render(c.bare, Style("th", 64)));
        const auto m = InkBox(text().Render(c.marked, Style("th", 64)));
        EXPECT_GT(m.height(), b.height() + 4);
    }
}

// --- line breaking -----------------------------------------------------------------------------

TEST_F(TextTest, LinesBreakWhereEachLanguageAllows) {
    struct Case {
        const char* language;
        const char* text;
        const char* fits;  // the first line must be exactly this wide at most
        std::vector<std::string> lines;
    } cases[] = {
        {"en", "Tap and hold to jump over the rocks", "Tap and hold", {"Tap and hold", "to jump over", "the rocks"}},
        {"de", "Springe über die Felsen", "Springe über", {"Springe über", "die Felsen"}},
        {"zh-Hans", "按住屏幕跳得更高收集金币", "按住屏幕", {"按住屏幕", "跳得更高", "收集金币"}},
        {"ja", "コインをあつめてジャンプ", "コインを", {"コインを", "あつめて", "ジャンプ"}},
        {"ko", "길게 눌러서 점프하세요", "길게 눌러서", {"길게 눌러서", "점프하세요"}},
        // Korean words stay whole even where a syllable more would fit.
        {"ko", "코인을 모아요", "코인을 모", {"코인을", "모아요"}},
        // Thai has no spaces: ICU's dictionary finds the words.
        {"th", "แตะค้างไว้เพื่อกระโดด", "เพื่อกระโดด", {"แตะค้างไว้", "เพื่อกระโดด"}},
        {"th", "แตะค้างไว้เพื่อกระโดด", "แตะค้างไว้", {"แตะค้างไว้", "เพื่อ", "กระโดด"}},
        {"ar", "المس مع الاستمرار للقفز", "المس مع", {"المس مع", "الاستمرار", "للقفز"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        TextStyle style = Style(c.language);
        // The limit is taken from the text that should just fit, so the cases don't depend on a
        // font's exact widths. The 1 added keeps rounding from pushing that text over.
        style.maxWidth = text().Measure(c.fits, style).width + 1.0f;
        const TextLayout layout = text().Measure(c.text, style);
        std::vector<std::string> lines;
        for (const auto& line : layout.lines) {
            lines.push_back(LineText(c.text, line));
            EXPECT_LE(line.width, style.maxWidth);
        }
        EXPECT_EQ(lines, c.lines);
        EXPECT_EQ(layout.missingGlyphs, 0);
    }
}

TEST_F(TextTest, ClosingPunctuationNeverStartsACjkLine) {
    // Room for four characters: a break before "。" or "！" would be the naive choice.
    struct Case {
        const char* language;
        const char* text;
    } cases[] = {{"ja", "あいうえ。かきくけこ"}, {"zh-Hans", "跳得更高！收集金币"}, {"ja", "あいうえ」かき"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        TextStyle style = Style(c.language);
        style.maxWidth = text().Measure("あいうえ", style).width + 1.0f;
        const TextLayout layout = text().Measure(c.text, style);
        // With one line there would be no break to look at. The mark has to stay with the
        // character before it, for instance by え going down to the next line together with 。.
        ASSERT_GE(layout.lines.size(), 2u);
        for (const auto& line : layout.lines) {
            const std::string t = LineText(c.text, line);
            EXPECT_FALSE(t.starts_with("。") || t.starts_with("！") || t.starts_with("」")) << t;
        }
    }
}

TEST_F(TextTest, WordsWiderThanTheLineAreCutBetweenCharacters) {
    TextStyle style = Style("en");
    style.maxWidth = 120;
    const std::string word = "Supercalifragilisticexpialidocious";
    const TextLayout layout = text().Measure("A " + word + " jump", style);
    ASSERT_GE(layout.lines.size(), 4u);
    std::string joined;
    for (const auto& line : layout.lines) {
        EXPECT_LE(line.width, style.maxWidth);
        EXPECT_GT(line.width, 0);
        joined += LineText("A " + word + " jump", line);
    }
    // The expected text has no space in it, so the long word must start on a line of its own
    // instead of filling up the one with "A", and "jump" must start a line too.
    EXPECT_EQ(joined, "A" + word + "jump");
    // A line narrower than one letter still shows every letter, one per line.
    style.maxWidth = 2;
    // Each line has to take at least one character even when that is too wide, or the breaking
    // would never get ahead.
    EXPECT_EQ(text().Measure("abc", style).lines.size(), 3u);
}

TEST_F(TextTest, LineBreaksAndLineHeights) {
    // "\r\n" counts as one break, an empty line counts as a line, and a break at the very end
    // opens one more empty line, so "Last line ends\n" has 2.
    struct Case {
        const char* text;
        float size, spacing;
        size_t lines;
    } cases[] = {{"One\nTwo\n\nThree", 40, 1.0f, 4}, {"One\r\nTwo", 30, 1.5f, 2},
                 {"Last line ends\n", 50, 1.0f, 2},  {"One line", 20, 2.0f, 1}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        TextStyle style = Style("en", c.size);
        style.lineSpacing = c.spacing;
        const TextLayout layout = text().Measure(c.text, style);
        ASSERT_EQ(layout.lines.size(), c.lines);
        // The spacing applies between lines and not after the last: 4 lines of 40 give 3 * 40 + 40
        // = 160, and 2 lines of 30 at 1.5 give 45 + 30 = 75.
        EXPECT_FLOAT_EQ(layout.height, (c.lines - 1) * c.size * c.spacing + c.size);
        for (size_t i = 1; i < layout.lines.size(); ++i)
            EXPECT_NEAR(layout.lines[i].baseline - layout.lines[i - 1].baseline, c.size * c.spacing, 1.0f);
        const Image img = text().Render(c.text, style);
        EXPECT_EQ(img.height, static_cast<int>(std::ceil(layout.height)));
    }
    const TextLayout three = text().Measure("One\nTwo\n\nThree", Style("en"));
    EXPECT_EQ(three.lines[2].width, 0.0f);
    EXPECT_EQ(LineText("One\nTwo\n\nThree", three.lines[3]), "Three");
}

// --- alignment ---------------------------------------------------------------------------------

TEST_F(TextTest, AlignmentPutsEachLinesInkWhereAsked) {
    for (const char* language : {"en", "ar"}) {
        const std::string s = std::string(language) == "ar" ? "قفز\nالمس مع الاستمرار للقفز" : "Go\nTap and hold to jump";
        // Left and Right are sides of the image, not start and end of reading: the checks below
        // are the same for Arabic and English.
        for (TextAlign align : {TextAlign::Left, TextAlign::Center, TextAlign::Right}) {
            SCOPED_TRACE(std::string(language) + " align " + std::to_string(static_cast<int>(align)));
            TextStyle style = Style(language);
            style.align = align;
            TextLayout layout;
            const Image img = text().Render(s, style, &layout);
            ASSERT_EQ(layout.lines.size(), 2u);
            const auto& shortLine = layout.lines[0];
            // The ink of the short line, found in its band of rows.
            const auto box = InkBox(img, static_cast<int>(layout.origin.y + shortLine.top),
                                    static_cast<int>(layout.origin.y + shortLine.top + style.size));
            ASSERT_TRUE(box.valid());
            const float W = layout.width;
            // Layout coordinates start at origin inside the image; subtracting ox brings pixel
            // columns back to them, so they can be set against 0, W / 2 and W.
            const float ox = layout.origin.x;
            switch (align) {
                case TextAlign::Left:
                    // Ink can begin a little inside a glyph's advance, so the pixels get 4 units
                    // of slack while the line's own x is exact.
                    EXPECT_NEAR(box.x0 - ox, 0, 4);
                    EXPECT_FLOAT_EQ(shortLine.x, 0);
                    break;
                case TextAlign::Center:
                    // x1 is the last inked column, so 1 is added to get the edge: columns 10 to 19
                    // have their middle at 15.
                    EXPECT_NEAR((box.x0 + box.x1 + 1) / 2.0f - ox, W / 2, 4);
                    break;
                case TextAlign::Right:
                    EXPECT_NEAR(box.x1 + 1 - ox, W, 4);
                    EXPECT_FLOAT_EQ(shortLine.x + shortLine.width, W);
                    break;
            }
        }
    }
}

// --- outline, shadow, colour -------------------------------------------------------------------

TEST_F(TextTest, OutlineSurroundsTheFillAndGrowsTheImage) {
    for (int width : {1, 3, 6}) {
        SCOPED_TRACE(width);
        TextStyle plain = Style("en", 48);
        TextStyle outlined = plain;
        outlined.outlineWidth = static_cast<float>(width);
        outlined.outlineColor = Color::black();
        TextLayout pl, ol;
        const Image a = text().Render("Jump!", plain, &pl);
        const Image b = text().Render("Jump!", outlined, &ol);
        EXPECT_GT(b.width, a.width);
        const auto ia = InkBox(a), ib = InkBox(b);
        EXPECT_NEAR(ib.width(), ia.width() + 2 * width, 1);
        EXPECT_NEAR(ib.height(), ia.height() + 2 * width, 1);
        // The same ink, moved by the origin, sits inside the outline.
        EXPECT_NEAR(ib.x0 - ol.origin.x, ia.x0 - pl.origin.x - width, 1);
        // In layout coordinates the outlined ink starts width pixels before the plain ink. The
        // origin takes up the growth of the image, so text with and without an outline can be
        // placed the same way.
        EXPECT_NEAR(ib.y0 - ol.origin.y, ia.y0 - pl.origin.y - width, 1);
        // Edges are outline-coloured, a thick stem's middle keeps the fill.
        int dark = 0, light = 0;
        for (int y = 0; y < b.height; ++y)
            for (int x = 0; x < b.width; ++x) {
                const uint8_t* p = b.At(x, y);
                // Soft edge pixels blend with transparency, so only nearly opaque ones are
                // counted. The red channel alone separates the black outline from the light fill.
                if (p[3] < 250) continue;
                if (p[0] < 30) ++dark;
                if (p[0] > 225) ++light;
            }
        EXPECT_GT(dark, 30);
        EXPECT_GT(light, 100);
        const uint8_t* edge = b.At(ib.x0, (ib.y0 + ib.y1) / 2);
        // The leftmost inked column may be empty at this height, and a transparent pixel says
        // nothing about the outline's colour.
        if (edge[3] > 0) {
            EXPECT_LT(edge[0], 128);
        }
    }
}

TEST_F(TextTest, ShadowFollowsItsOffset) {
    struct Case {
        float dx, dy;
    } cases[] = {{4, 5}, {-3, 2}, {0, -6}, {7, 0}};
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.dx) + "," + std::to_string(c.dy));
        TextStyle plain = Style("en", 48);
        plain.color = Color::white();
        TextStyle shadowed = plain;
        shadowed.shadowOffset = {c.dx, c.dy};
        shadowed.shadowColor = Color(0, 0, 1, 1);
        TextLayout pl, sl;
        const Image a = text().Render("Hop", plain, &pl);
        const Image b = text().Render("Hop", shadowed, &sl);
        const auto ia = InkBox(a), ib = InkBox(b);
        // The box holds the ink and its shifted copy together: an offset of (-3, 2) makes it 3
        // wider and 2 higher. Whole offsets keep this exact.
        EXPECT_EQ(ib.width(), ia.width() + std::abs(c.dx));
        EXPECT_EQ(ib.height(), ia.height() + std::abs(c.dy));
        // Where the offset copy of a solid fill pixel is not itself under the fill, the shadow shows.
        const int mx = static_cast<int>(sl.origin.x - pl.origin.x), my = static_cast<int>(sl.origin.y - pl.origin.y);
        const int dx = static_cast<int>(c.dx), dy = static_cast<int>(c.dy);
        int shadowSeen = 0, wrong = 0;
        for (int y = 0; y < a.height; ++y)
            for (int x = 0; x < a.width; ++x) {
                // Full coverage in the fill means full coverage in its shadow, so the shadow's
                // colour can be compared exactly.
                if (a.At(x, y)[3] < 255) continue;
                const int ux = x + dx, uy = y + dy;  // the same spot in the plain image
                // The bounds come first, so that At() is not asked for a pixel outside the image.
                // Even a faint fill counts as covering, because it would tint the blue.
                const bool underFill = ux >= 0 && uy >= 0 && ux < a.width && uy < a.height && a.At(ux, uy)[3] > 0;
                if (underFill) continue;
                // mx and my move a spot of the plain image into the shadowed one, whose origin
                // shifts when the shadow needs room on the left or above; ux and uy alone may be
                // negative there.
                const uint8_t* p = b.At(ux + mx, uy + my);
                if (p[0] == 0 && p[1] == 0 && p[2] == 255 && p[3] == 255)
                    ++shadowSeen;
                else
                    ++wrong;
            }
        // Guards against an empty test: with no bare shadow pixel found, wrong would be 0 too.
        EXPECT_GT(shadowSeen, 20);
        EXPECT_EQ(wrong, 0);
    }
}

TEST_F(TextTest, ColourAndCoverageAreStraightAlpha) {
    TextStyle style = Style("en", 48);
    // Stored as 255, 128, 0 with alpha 128 at full coverage. A half covered edge pixel has an
    // alpha of about 64 but keeps 255 in red; premultiplied colour would bring red down with it.
    style.color = Color(1.0f, 0.5f, 0.0f, 0.5f);
    const Image img = text().Render("Go", style);
    int solid = 0;
    for (int y = 0; y < img.height; ++y)
        for (int x = 0; x < img.width; ++x) {
            const uint8_t* p = img.At(x, y);
            if (p[3] == 0) continue;
            // Straight colour: every inked pixel keeps the full orange whatever its coverage.
            EXPECT_EQ(p[0], 255);
            EXPECT_NEAR(p[1], 128, 1);
            EXPECT_EQ(p[2], 0);
            EXPECT_LE(p[3], 128);
            solid += p[3] == 128;
        }
    EXPECT_GT(solid, 50);
}

TEST_F(TextTest, BoldIsWiderAndHeavier) {
    for (const auto& sample : kSamples) {
        SCOPED_TRACE(sample.language);
        TextStyle regular = Style(sample.language);
        TextStyle bold = regular;
        bold.bold = true;
        TextLayout layout;
        const Image r = text().Render(sample.sentence, regular);
        const Image b = text().Render(sample.sentence, bold, &layout);
        EXPECT_EQ(layout.missingGlyphs, 0);
        EXPECT_GT(InkOf(b), InkOf(r) * 1.1);
    }
}

// --- caching -------------------------------------------------------------------------------------

TEST_F(TextTest, CachedRendersGiveTheSamePixels) {
    TextStyle style = Style("ja");
    style.maxWidth = 200;
    style.outlineWidth = 2;
    style.shadowOffset = {2, 2};
    const std::string s = "長押しでジャンプ！コインを集めよう。";
    text().ClearCaches();
    const auto before = text().cacheStats();
    TextLayout l1, l2, l3;
    const Image first = text().Render(s, style, &l1);
    const auto afterFirst = text().cacheStats();
    const Image second = text().Render(s, style, &l2);
    const auto afterSecond = text().cacheStats();
    EXPECT_EQ(afterFirst.imageMisses, before.imageMisses + 1);
    EXPECT_EQ(afterSecond.imageHits, afterFirst.imageHits + 1);
    EXPECT_EQ(afterSecond.runMisses, afterFirst.runMisses);
    EXPECT_EQ(first.width, second.width);
    EXPECT_EQ(first.rgba, second.rgba);
    EXPECT_EQ(l1.lines.size(), l2.lines.size());

    // Another colour reuses every run: only the colouring is new, the coverage identical.
    TextStyle red = style;
    // The colour is part of what identifies an image but not a run, so this render needs a new
    // image and yet finds its runs in the cache.
    red.color = Color::red();
    const Image third = text().Render(s, red, &l3);
    const auto afterThird = text().cacheStats();
    EXPECT_EQ(afterThird.runMisses, afterSecond.runMisses);
    EXPECT_GT(afterThird.runHits, afterSecond.runHits);
    ASSERT_EQ(third.rgba.size(), first.rgba.size());
    // Starts at 3 and steps by 4 to read the alpha bytes. ASSERT stops at the first difference
    // instead of reporting thousands.
    for (size_t i = 3; i < first.rgba.size(); i += 4) ASSERT_EQ(third.rgba[i], first.rgba[i]) << i;

    // From cold again: the same pixels.
    text().ClearCaches();
    const Image cold = text().Render(s, style);
    EXPECT_EQ(cold.rgba, first.rgba);
    EXPECT_EQ(text().Measure(s, style).lines.size(), l1.lines.size());
}

TEST_F(TextTest, TinyCacheBudgetsStillDrawCorrectly) {
    TextStyle style = Style("ar");
    style.maxWidth = 220;
    style.outlineWidth = 2;
    const std::string s = "المس مع الاستمرار للقفز أعلى!";
    text().ClearCaches();
    const Image reference = text().Render(s, style);
    TextSystem::Options tiny;
    // One byte is less than an entry needs, so cached data can't be kept within the budget while
    // the text is put together. The three rounds below check that the pixels don't depend on what
    // the caches still hold.
    tiny.runCacheBytes = 1;
    tiny.imageCacheBytes = 1;
    std::string error;
    ASSERT_TRUE(text().Init(tiny, &error)) << error;
    for (int i = 0; i < 3; ++i) EXPECT_EQ(text().Render(s, style).rgba, reference.rgba);
    EXPECT_LT(text().cacheStats().runBytes, 64u * 1024);
    InitDefault();
}

TEST_F(TextTest, MeasureAgreesWithRender) {
    for (const auto& sample : kSamples) {
        SCOPED_TRACE(sample.language);
        TextStyle style = Style(sample.language, 36);
        style.maxWidth = 260;
        // Centring makes a line's x depend on the widths, so a difference between the two paths
        // would show in the positions too.
        style.align = TextAlign::Center;
        TextLayout drawn;
        const Image img = text().Render(sample.sentence, style, &drawn);
        const TextLayout measured = text().Measure(sample.sentence, style);
        EXPECT_EQ(measured.width, drawn.width);
        EXPECT_EQ(measured.height, drawn.height);
        ASSERT_EQ(measured.lines.size(), drawn.lines.size());
        for (size_t i = 0; i < measured.lines.size(); ++i) {
            EXPECT_EQ(measured.lines[i].begin, drawn.lines[i].begin);
            EXPECT_EQ(measured.lines[i].x, drawn.lines[i].x);
        }
        EXPECT_GE(img.width, static_cast<int>(drawn.width));
        EXPECT_LE(measured.width, style.maxWidth);
    }
}

// --- odd input -----------------------------------------------------------------------------------

TEST_F(TextTest, OddInputGivesSaneResults) {
    struct Case {
        // A std::string, because one case has a zero byte inside: with a const char* the text
        // would end there. Its length of 10 is given for the same reason.
        std::string text;
        TextStyle style;
        bool expectImage;
    };
    TextStyle nanSize = Style("en");
    nanSize.size = std::nanf("");
    TextStyle negative = Style("en");
    // One line is expected for this, so a negative limit has to count as no limit and not as a
    // width nothing fits in.
    negative.maxWidth = -5;
    negative.lineSpacing = -1;
    TextStyle unknown = Style("tlh");
    const Case cases[] = {
        {"", Style("en"), false},
        {"   ", Style("en"), false},  // nothing to draw, though a line's room
        {"\xff\xfe broken", Style("en"), true},
        {"tab\there", Style("en"), true},
        {"nan size", nanSize, true},
        {"negative values", negative, true},
        {"unknown language", unknown, true},
        {std::string("nul\0inside", 10), Style("en"), true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        TextLayout layout;
        const Image img = text().Render(c.text, c.style, &layout);
        EXPECT_EQ(!img.empty(), c.expectImage);
        // The empty text has no line, while three spaces have one line and yet no image.
        EXPECT_EQ(layout.lines.size(), c.text.empty() ? 0u : 1u);
        if (img.empty()) continue;
        EXPECT_EQ(img.rgba.size(), static_cast<size_t>(img.width) * img.height * 4);
        EXPECT_TRUE(std::isfinite(layout.width) && std::isfinite(layout.height));
        // Offsets have to stay within the source's bytes even when the text is not valid UTF-8.
        for (const auto& line : layout.lines) EXPECT_LE(line.end, c.text.size());
    }
    // A tab is as wide as a space.
    EXPECT_FLOAT_EQ(text().Measure("a\tb", Style("en")).width, text().Measure("a b", Style("en")).width);
}

// --- fonts and folders -----------------------------------------------------------------------------

class TextFontsTest : public TextTest {
protected:
    // These tests point the shared TextSystem at other fonts. gtest runs TearDown after failed and
    // skipped tests as well, so the default set-up is asked for again in those cases too.
    void TearDown() override { InitDefault(); }
    // Answers for the fonts in force at the time, so it has to be called before a test starts
    // TextSystem with other folders. front() needs the language to have at least one file.
    static std::string SystemFile(const std::string& language) { return TextSystem::Get().FontFilesFor(language).front(); }
};

TEST_F(TextFontsTest, AnEmptyFontFolderFailsNamingEveryLanguage) {
    test::TempDir empty;
    TextSystem::Options options;
    options.fontFolders = {empty.path().string()};
    options.systemFonts = false;
    std::string error;
    EXPECT_FALSE(text().Init(options, &error));
    EXPECT_FALSE(text().ready());
    for (const auto& code : TextSystem::Languages())
        EXPECT_NE(error.find(TextSystem::LanguageName(code) + " (" + code + ")"), std::string::npos) << code << ": " << error;
    EXPECT_NE(error.find(empty.path().string()), std::string::npos) << error;
    EXPECT_NE(error.find("NotoSansCJK-Regular.ttc"), std::string::npos) << error;
    // Drawing goes on without fonts: nothing to see, every letter counted.
    TextLayout layout;
    EXPECT_TRUE(text().Render("Hi you", Style("en"), &layout).empty());
    // H, i, y, o and u; the space isn't counted.
    EXPECT_EQ(layout.missingGlyphs, 5);
}

TEST_F(TextFontsTest, AMissingLanguageFontFallsBackAndCounts) {
    const std::string latin = SystemFile("en");
    test::TempDir dir;
    fs::copy_file(latin, dir.path() / "NotoSans-Regular.ttf");
    TextSystem::Options options;
    options.fontFolders = {dir.path().string()};
    options.systemFonts = false;
    std::string error;
    EXPECT_FALSE(text().Init(options, &error));
    // false from Init() means here that some languages lack their font, not that nothing works:
    // with one usable face text can be drawn.
    EXPECT_TRUE(text().ready());
    for (const char* name : {"Japanese (ja)", "Korean (ko)", "Simplified Chinese (zh-Hans)",
                             "Traditional Chinese (zh-Hant)", "Thai (th)", "Arabic (ar)"})
        EXPECT_NE(error.find(name), std::string::npos) << name << ": " << error;
    EXPECT_EQ(error.find("English"), std::string::npos) << error;
    EXPECT_EQ(error.find("Russian"), std::string::npos) << error;

    TextLayout layout;
    const Image img = text().Render("跳跃 OK", Style("zh-Hans"), &layout);
    EXPECT_FALSE(img.empty());
    EXPECT_EQ(layout.missingGlyphs, 2);
    EXPECT_EQ(text().Measure("Прыгай!", Style("ru")).missingGlyphs, 0);

    // Asking only for what is there succeeds.
    options.languages = {"en", "ru", "pt-BR"};
    EXPECT_TRUE(text().Init(options, &error)) << error;
    // An unknown code makes Init() fail, although in a TextStyle it quietly falls back to the
    // Latin face. A region is no obstacle: pt-BR was accepted above.
    options.languages = {"en", "klingon"};
    EXPECT_FALSE(text().Init(options, &error));
    EXPECT_NE(error.find("klingon"), std::string::npos) << error;
}

TEST_F(TextFontsTest, OverrideFolderAddsFamiliesAndReplacesBuiltInOnes) {
    const std::string latin = SystemFile("en");
    const fs::path dejavu = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";
    test::TempDir dir;
    fs::copy_file(latin, dir.path() / "NotoSans-Regular.ttf");
    const bool haveDejaVu = fs::exists(dejavu);
    if (haveDejaVu) {  // found in a subfolder too
        fs::create_directories(dir.path() / "sub");
        fs::copy_file(dejavu, dir.path() / "sub" / "DejaVuSans.ttf");
    }
    TextSystem::Options options;
    // The machine's fonts stay switched on, so Japanese still has a font while English comes from
    // this folder, which goes first.
    options.fontFolders = {dir.path().string()};
    std::string error;
    ASSERT_TRUE(text().Init(options, &error)) << error;
    EXPECT_EQ(text().FontFilesFor("en").front(), (dir.path() / "NotoSans-Regular.ttf").string());
    EXPECT_NE(text().FontFilesFor("ja").front().find("NotoSansCJK"), std::string::npos);
    if (!haveDejaVu) GTEST_SKIP() << "no second family on this machine";
    const auto families = text().FontFamilies();
    EXPECT_NE(std::find(families.begin(), families.end(), "DejaVu Sans"), families.end());
    TextStyle style = Style("ja");
    style.font = "dejavu sans";  // family names match without regard to case
    TextLayout layout = text().Measure("Go 跳", style);
    ASSERT_EQ(layout.lines.size(), 1u);
    ASSERT_EQ(layout.lines[0].runs.size(), 2u);
    EXPECT_EQ(layout.lines[0].runs[0].font, "DejaVu Sans");
    EXPECT_EQ(layout.lines[0].runs[1].font, "Noto Sans CJK JP");  // what DejaVu lacks
    // An unknown family is warned about once and ignored.
    const uint64_t seq = LogSystem::LastSeq();
    style.font = "No Such Family";
    EXPECT_EQ(text().Measure("Go", style).lines[0].runs[0].font, "Noto Sans");
    // Another text, so a cached answer can't hide a second warning; seq limits the count to lines
    // logged after it was taken.
    text().Measure("Go again", style);
    int warnings = 0;
    for (const auto& line : LogSystem::Since(seq, LogLevel::Warning))
        warnings += line.text.find("No Such Family") != std::string::npos;
    EXPECT_EQ(warnings, 1);
}

TEST_F(TextFontsTest, MachineFontsAreFoundAnywhereBelowTheSystemFolders) {
    const std::string latin = SystemFile("en"), thai = SystemFile("th");
    test::TempDir root, empty;
    fs::create_directories(root.path() / "a" / "deep" / "tree");
    fs::copy_file(latin, root.path() / "a" / "NotoSans-Regular.ttf");
    fs::copy_file(thai, root.path() / "a" / "deep" / "tree" / "NotoSansThai-Regular.ttf");
    TextSystem::Options options;
    // An empty folder here leaves the system folders as the source of the fonts, which lie one and
    // three levels below root.
    options.fontFolders = {empty.path().string()};
    options.systemFolders = {root.path().string()};
    options.languages = {"en", "th"};
    std::string error;
    ASSERT_TRUE(text().Init(options, &error)) << error;
    EXPECT_EQ(text().FontFilesFor("th").front(), (root.path() / "a" / "deep" / "tree" / "NotoSansThai-Regular.ttf").string());
    EXPECT_EQ(text().FontFilesFor("en").front(), (root.path() / "a" / "NotoSans-Regular.ttf").string());
    EXPECT_TRUE(text().FontFilesFor("ja").empty());
    EXPECT_EQ(text().Measure("กระโดด!", Style("th")).missingGlyphs, 0);
    // Bold falls back to thicker regular glyphs when the family has no bold face here.
    TextStyle bold = Style("th");
    bold.bold = true;
    // 5 percent instead of the 10 asked for with the default fonts, since the strokes of the
    // regular face are thickened here.
    EXPECT_GT(InkOf(text().Render("กระโดด", bold)), InkOf(text().Render("กระโดด", Style("th"))) * 1.05);
}

// --- the gallery ---------------------------------------------------------------------------------

// Draws every sample into one picture; TW_TEXT_GALLERY=path.png writes it out to look at.
TEST_F(TextTest, GalleryOfAllLanguages) {
    std::vector<test::GalleryRow> rows;
    for (const auto& sample : kSamples) {
        TextStyle style = Style(sample.language, 44);
        style.outlineWidth = 2;
        style.outlineColor = Color(0.1f, 0.1f, 0.2f, 1);
        style.shadowOffset = {3, 3};
        style.color = Color(1.0f, 0.85f, 0.3f, 1);
        TextLayout layout;
        Image image = text().Render(sample.sentence, style, &layout);
        EXPECT_EQ(layout.missingGlyphs, 0) << sample.language;
        TextStyle wrapped = Style(sample.language, 30);
        wrapped.maxWidth = 330;
        wrapped.align = sample.language == std::string("ar") ? TextAlign::Right : TextAlign::Left;
        Image small = text().Render(sample.sentence, wrapped);
        rows.push_back({sample.language, std::move(image), std::move(small)});
    }
    const Image gallery = test::ComposeGallery(rows);
    // Thirteen samples drawn at 44 pixels a line, so 572 or less would mean that rows are missing
    // or overlap.
    EXPECT_GT(gallery.height, 13 * 44);
    if (const char* path = std::getenv("TW_TEXT_GALLERY")) {
        std::string error;
        EXPECT_TRUE(test::WritePng(gallery, path, &error)) << error;
    }
}

}  // namespace
}  // namespace tw
