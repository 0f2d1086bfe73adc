/*
 * Turns UTF-8 text into lines of positioned pieces, each with one face, one script and one
 * direction, ready for a shaper. LayOut decodes the text, cuts it at paragraph breaks, hands each
 * stretch to LayOutParagraph, and places the finished lines once the widest is known.
 * LayOutParagraph works in a fixed order, since each step reads the one before: UTF-16 maps, bidi
 * levels, scripts, faces, runs, break positions, then line filling. Widths come from the caller's
 * advance function, so nothing is rasterised here. The ICU bidi object and break iterators are
 * kept in the Typesetter and reused, so one instance must not lay out two texts at the same time.
 */
#include "platform/render/text/detail/text_layout.h"

#include <unicode/ubidi.h>
#include <unicode/ubrk.h>
#include <unicode/uchar.h>
#include <unicode/uscript.h>
#include <unicode/utf16.h>
#include <unicode/utf8.h>

#include <algorithm>
#include <cmath>
#include <cstring>

#include "platform/base/log.h"

namespace tw::text {

namespace {

// LayOut consumes these characters as separators, so a Paragraph does not contain them and their
// bytes belong to no line.
bool IsParagraphBreak(char32_t c) {
    return c == '\n' || c == '\r' || c == 0x0B || c == 0x0C || c == 0x85 || c == 0x2028 || c == 0x2029;
}
bool IsSpace(char32_t c) { return c == '\t' || u_isUWhiteSpace(static_cast<UChar32>(c)); }
// Other control characters draw nothing.
bool IsDropped(char32_t c) { return (c < 0x20 && c != '\t') || (c >= 0x7F && c < 0xA0); }
// Characters that belong to whatever font their neighbour uses: spaces, joiners, marks.
bool Attaches(char32_t c) {
    // Default-ignorable code points include the zero-width joiner and variation selectors. Giving
    // them another face than their base would split the run and keep the shaper from combining the
    // two.
    const UChar32 u = static_cast<UChar32>(c);
    return IsSpace(c) || IsDropped(c) || u_hasBinaryProperty(u, UCHAR_DEFAULT_IGNORABLE_CODE_POINT) ||
           (U_GET_GC_MASK(u) & U_GC_M_MASK) != 0;
}
// Unlike Attaches this leaves out marks: a mark has to be drawn, so a font without it counts as
// missing, while a space or joiner does not.
bool NeedsNoGlyph(char32_t c) {
    return IsSpace(c) || IsDropped(c) || u_hasBinaryProperty(static_cast<UChar32>(c), UCHAR_DEFAULT_IGNORABLE_CODE_POINT);
}

// Letters that make up a word for keep-words breaking: between two of these no break.
bool WordLetter(char32_t c) {
    // Hangul syllables and jamo, hanja, Latin letters and digits all count, so a number followed
    // by a Korean counter stays in one word. Punctuation is not listed, which leaves ICU's breaks
    // beside it in force.
    switch (u_getIntPropertyValue(static_cast<UChar32>(c), UCHAR_LINE_BREAK)) {
        case U_LB_IDEOGRAPHIC:
        case U_LB_ALPHABETIC:
        case U_LB_NUMERIC:
        case U_LB_AMBIGUOUS:
        case U_LB_H2:
        case U_LB_H3:
        case U_LB_JL:
        case U_LB_JV:
        case U_LB_JT: return true;
        default: return false;
    }
}

// Kana, kanji and bopomofo shape the same way and share a font, so they share a run.
UScriptCode Bucket(UScriptCode s) {
    switch (s) {
        case USCRIPT_HIRAGANA:
        case USCRIPT_KATAKANA:
        case USCRIPT_KATAKANA_OR_HIRAGANA:
        case USCRIPT_BOPOMOFO:
        case USCRIPT_HAN: return USCRIPT_HAN;
        default: return s;
    }
}

// Common covers spaces, digits and most punctuation, inherited covers combining marks. They say
// nothing about the script of the text, so they take it from a neighbour.
bool IsStrong(UScriptCode s) { return s != USCRIPT_COMMON && s != USCRIPT_INHERITED && s != USCRIPT_UNKNOWN; }

// The script given to a paragraph with no strong letter at all: "12:30" is treated as Han in
// Japanese and as Latin in English.
UScriptCode LanguageScript(FontRole role) {
    switch (role) {
        case FontRole::CjkJapanese:
        case FontRole::CjkSimplified:
        case FontRole::CjkTraditional: return USCRIPT_HAN;
        case FontRole::CjkKorean: return USCRIPT_HANGUL;
        case FontRole::Thai: return USCRIPT_THAI;
        case FontRole::Arabic: return USCRIPT_ARABIC;
        default: return USCRIPT_LATIN;
    }
}

bool IsCjkRole(FontRole r) {
    return r == FontRole::CjkJapanese || r == FontRole::CjkKorean || r == FontRole::CjkSimplified ||
           r == FontRole::CjkTraditional;
}

// A four-letter tag with a closing zero, such as "Hani". Weak scripts, or a name of another
// length, keep the default "Latn", so the tag is usable in every case.
std::array<char, 5> ScriptTag(UScriptCode s) {
    std::array<char, 5> tag{'L', 'a', 't', 'n', 0};
    const char* name = uscript_getShortName(s);
    if (name && std::strlen(name) == 4 && IsStrong(s)) std::memcpy(tag.data(), name, 4);
    return tag;
}

// Four bytes hold the longest UTF-8 sequence. A value that has no encoding, such as a surrogate,
// appends nothing.
void AppendUtf8(std::string& out, char32_t c) {
    char buf[4];
    int32_t n = 0;
    UBool err = false;
    U8_APPEND(reinterpret_cast<uint8_t*>(buf), n, 4, static_cast<UChar32>(c), err);
    if (!err) out.append(buf, static_cast<size_t>(n));
}

}  // namespace

// Working state for one paragraph. cps and offs point into vectors owned by LayOut, so a Paragraph
// must not outlive that call. Apart from the UTF-16 side, indices here are character positions,
// not bytes.
struct Typesetter::Paragraph {
    const char32_t* cps = nullptr;  // this paragraph's characters
    const uint32_t* offs = nullptr; // their byte offsets (one more than characters)
    size_t n = 0;
    std::vector<UChar> u16;
    std::vector<uint32_t> cpToU16;  // n + 1
    // One entry per UTF-16 unit plus a final one holding n, so a boundary that ICU reports at the
    // very end can be looked up too.
    std::vector<uint32_t> u16ToCp;
    std::vector<uint8_t> level;
    bool rtl = false;
    std::vector<UScriptCode> script;
    // Index of the face per character; -1 marks one still undecided while faces are being chosen.
    std::vector<int> face;
    // A half-open range [s, e) of characters that can be shaped together.
    struct Run {
        size_t s = 0, e = 0;
        int face = -1;
        uint8_t level = 0;
        std::array<char, 5> tag{};
    };
    std::vector<Run> runs;
    std::vector<size_t> breaks;  // line-break opportunities after position 0, ascending, ending at n
};

Typesetter::Typesetter(FontLibrary& fonts) : fonts_(fonts) {}

// The ICU objects are opened on first use, so a Typesetter that laid nothing out may have none to
// close.
Typesetter::~Typesetter() {
    if (bidi_) ubidi_close(bidi_);
    for (auto& [locale, bi] : lineBreakers_) ubrk_close(bi);
    if (characters_) ubrk_close(characters_);
}

UBreakIterator* Typesetter::LineBreaker(const std::string& locale) {
    if (auto it = lineBreakers_.find(locale); it != lineBreakers_.end()) return it->second;
    UErrorCode err = U_ZERO_ERROR;
    UBreakIterator* bi = ubrk_open(UBRK_LINE, locale.c_str(), nullptr, 0, &err);
    if (U_FAILURE(err)) {
        Debug::LogWarning(fmt::format("Text: no line breaker for locale {}: {}", locale, u_errorName(err)));
        bi = nullptr;
    }
    // A failure is stored as null too, so a locale that ICU cannot serve is tried and warned about
    // once, not on each paragraph.
    lineBreakers_[locale] = bi;
    return bi;
}

// Builds the fallback order: the preferred family, the language's own face, Latin, the other
// roles, then whatever non-bold faces remain. Negative ids are skipped and a repeated id keeps its
// first, highest place. Bold faces stay out because weight travels separately, in Piece::bold.
std::vector<int> Typesetter::FaceChain(std::string_view language, int preferred) const {
    const LanguageInfo& lang = LanguageOrDefault(language);
    std::vector<int> chain;
    auto add = [&](int id) {
        if (id >= 0 && std::find(chain.begin(), chain.end(), id) == chain.end()) chain.push_back(id);
    };
    add(preferred);
    add(fonts_.RoleFace(lang.role));
    add(fonts_.RoleFace(FontRole::Latin));
    // Han characters look right in the reader's own regional forms.
    if (IsCjkRole(lang.role)) add(fonts_.RoleFace(lang.role));
    for (FontRole r : {FontRole::CjkSimplified, FontRole::CjkJapanese, FontRole::CjkTraditional,
                       FontRole::CjkKorean, FontRole::Thai, FontRole::Arabic})
        add(fonts_.RoleFace(r));
    for (const auto& f : fonts_.faces())
        if (!f.bold) add(f.id);
    return chain;
}

Laid Typesetter::LayOut(std::string_view utf8, const TextStyle& style, const AdvanceFn& advance) {
    Laid out;
    // A NaN or infinite size would spread through every position, so it becomes 32 before the
    // clamp to 1..2048. The size is a line height; emPerLine converts it to the em size that the
    // pieces carry. With 0.8 em per line, size 20 gives 16 pixels.
    const float size = std::isfinite(style.size) ? std::clamp(style.size, 1.0f, 2048.0f) : 32.0f;
    out.px = std::max(1, static_cast<int>(std::lround(size * fonts_.emPerLine())));
    if (utf8.empty()) return out;

    // Characters and where each starts in the source; broken UTF-8 reads as U+FFFD.
    std::vector<char32_t> cps;
    // Holds one more entry than cps, the total length, so the bytes of characters [a, b) are
    // always offs[a] to offs[b]. For "aé" it holds 0, 1, 3.
    std::vector<uint32_t> offs;
    cps.reserve(utf8.size());
    offs.reserve(utf8.size() + 1);
    {
        int32_t i = 0;
        const int32_t n = static_cast<int32_t>(utf8.size());
        const auto* s = reinterpret_cast<const uint8_t*>(utf8.data());
        while (i < n) {
            offs.push_back(static_cast<uint32_t>(i));
            UChar32 c;
            U8_NEXT(s, i, n, c);
            cps.push_back(c < 0 ? 0xFFFD : static_cast<char32_t>(c));
        }
        offs.push_back(static_cast<uint32_t>(n));
    }
    // Returns with no lines, so the steps below can count on at least one face being loaded.
    if (fonts_.empty()) {  // nothing can draw: every visible character is missing
        for (char32_t c : cps) out.missing += (NeedsNoGlyph(c) || IsParagraphBreak(c)) ? 0 : 1;
        return out;
    }

    size_t start = 0;
    const size_t total = cps.size();
    // Each pass lays out one paragraph, which may be empty: "a\n\nb" gives three lines, the middle
    // one blank.
    while (start <= total) {
        size_t end = start;
        while (end < total && !IsParagraphBreak(cps[end])) ++end;
        Paragraph p;
        p.cps = cps.data() + start;
        p.offs = offs.data() + start;
        p.n = end - start;
        LayOutParagraph(p, style, advance, out);
        if (end >= total) break;
        // CR followed by LF is a single break; skipping just one of them would add an empty line
        // between paragraphs.
        start = end + ((cps[end] == '\r' && end + 1 < total && cps[end + 1] == '\n') ? 2 : 1);
        if (start == total) {  // a final line break leaves an empty last line
            Paragraph last;
            last.cps = cps.data() + total;
            last.offs = offs.data() + total;
            last.n = 0;
            LayOutParagraph(last, style, advance, out);
            break;
        }
    }

    // Alignment within the widest line, then the baseline grid.
    for (const auto& line : out.lines) out.width = std::max(out.width, line.width);
    // A negative spacing is raised to 0, which stacks the lines on each other instead of running
    // upwards; a non-finite one counts as 1.
    const float pitch = size * (std::isfinite(style.lineSpacing) ? std::max(0.0f, style.lineSpacing) : 1.0f);
    for (size_t i = 0; i < out.lines.size(); ++i) {
        LaidLine& line = out.lines[i];
        switch (style.align) {
            case TextAlign::Left: line.x = 0; break;
            case TextAlign::Center: line.x = (out.width - line.width) / 2; break;
            case TextAlign::Right: line.x = out.width - line.width; break;
        }
        line.top = static_cast<float>(i) * pitch;
        // Each baseline is rounded from its own exact top, so rounding does not build up down the
        // text. At a pitch of 20.4 the third line starts at 40.8, not at twice a rounded 20.
        line.baseline = static_cast<int>(std::lround(line.top + fonts_.ascentPerLine() * size));
    }
    // The last line adds its full size rather than a pitch: three lines of size 20 at spacing 1.5
    // are 2 * 30 + 20 = 80 high.
    out.height = out.lines.empty() ? 0.0f : static_cast<float>(out.lines.size() - 1) * pitch + size;
    return out;
}

// Appends at least one line to out, and adds to out.missing. It needs out.px to be set already,
// because the pieces are measured at that size.
void Typesetter::LayOutParagraph(Paragraph& p, const TextStyle& style, const AdvanceFn& advance, Laid& out) {
    const LanguageInfo* known = FindLanguage(style.language);
    const LanguageInfo& lang = known ? *known : LanguageOrDefault(style.language);
    // An unknown language still breaks lines by its own code. Hyphens become underscores, the
    // separator in ICU locale ids, which also lets both spellings share one cached breaker.
    std::string locale = known ? known->icuLocale : style.language;
    std::replace(locale.begin(), locale.end(), '-', '_');
    const size_t n = p.n;

    // With no letters to judge by, the direction of an empty line comes from the language, which
    // tells a caret which side to start from.
    auto emptyLine = [&] {
        LaidLine line;
        line.byteBegin = line.byteEnd = p.offs[0];
        line.rtl = lang.rightToLeft;
        out.lines.push_back(std::move(line));
    };
    if (n == 0) {
        emptyLine();
        return;
    }

    // UTF-16 for ICU, with maps both ways.
    p.cpToU16.resize(n + 1);
    // Characters outside the basic plane take two units. For "a", U+1F600, "b" cpToU16 becomes 0,
    // 1, 3, 4 and u16ToCp becomes 0, 1, 1, 2, 3. ICU's iterators refer to this buffer without
    // copying it, so u16 must not change once it is filled.
    for (size_t i = 0; i < n; ++i) {
        p.cpToU16[i] = static_cast<uint32_t>(p.u16.size());
        UChar buf[2];
        int32_t k = 0;
        UBool err = false;
        U16_APPEND(buf, k, 2, static_cast<UChar32>(p.cps[i]), err);
        if (err) {
            buf[0] = 0xFFFD;
            k = 1;
        }
        for (int32_t j = 0; j < k; ++j) {
            p.u16.push_back(buf[j]);
            p.u16ToCp.push_back(static_cast<uint32_t>(i));
        }
    }
    p.cpToU16[n] = static_cast<uint32_t>(p.u16.size());
    p.u16ToCp.push_back(static_cast<uint32_t>(n));
    const int32_t len16 = static_cast<int32_t>(p.u16.size());

    // Bidi levels. Right-to-left languages keep a right-to-left paragraph even when it opens
    // with a Latin name; the others take the direction of the first strong letter.
    p.level.assign(n, 0);
    {
        UErrorCode err = U_ZERO_ERROR;
        if (!bidi_) bidi_ = ubidi_open();
        const UBiDiLevel paraLevel = lang.rightToLeft ? 1 : UBIDI_DEFAULT_LTR;
        ubidi_setPara(bidi_, p.u16.data(), len16, paraLevel, nullptr, &err);
        // The array belongs to bidi_ and is overwritten by the next paragraph, so the levels are
        // copied out. There is one per UTF-16 unit, and a character takes that of its first unit.
        const UBiDiLevel* levels = U_SUCCESS(err) ? ubidi_getLevels(bidi_, &err) : nullptr;
        if (U_SUCCESS(err) && levels) {
            p.rtl = (ubidi_getParaLevel(bidi_) & 1) != 0;
            for (size_t i = 0; i < n; ++i) p.level[i] = levels[p.cpToU16[i]];
        } else {
            // If ICU fails, the whole paragraph gets one level in the language's direction, so
            // layout goes on without mixed-direction ordering.
            p.rtl = lang.rightToLeft;
            std::fill(p.level.begin(), p.level.end(), static_cast<uint8_t>(p.rtl ? 1 : 0));
        }
    }

    // Scripts: spaces, digits and punctuation take their neighbour's, marks their base's.
    p.script.resize(n);
    {
        std::vector<bool> resolved(n, false);
        UScriptCode last = USCRIPT_INVALID_CODE;
        // Forward pass: weak characters take the last strong script before them. Those ahead of
        // the first strong letter stay unresolved and are filled by the backward pass, so in
        // "(abc" the bracket becomes Latin.
        for (size_t i = 0; i < n; ++i) {
            UErrorCode err = U_ZERO_ERROR;
            UScriptCode s = Bucket(uscript_getScript(static_cast<UChar32>(p.cps[i]), &err));
            if (U_FAILURE(err)) s = USCRIPT_COMMON;
            if (IsStrong(s)) {
                last = s;
            } else if (last != USCRIPT_INVALID_CODE) {
                s = last;
            } else {
                continue;
            }
            p.script[i] = s;
            resolved[i] = true;
        }
        // Starts as the language's script, which is what remains when the paragraph has no strong
        // letter.
        UScriptCode next = LanguageScript(lang.role);
        for (size_t i = n; i-- > 0;) {
            if (resolved[i])
                next = p.script[i];
            else
                p.script[i] = next;
        }
    }

    // A face per character: the preferred family, the script's font, then the chain.
    const int preferred = style.font.empty() ? -1 : fonts_.FindFamily(style.font);
    const std::vector<int> chain = FaceChain(style.language, preferred);
    // The role face that suits a script, or -1 to leave the choice to the chain. Han in a language
    // that is not CJK uses the simplified Chinese face.
    auto scriptFace = [&](UScriptCode s) -> int {
        switch (s) {
            case USCRIPT_HAN:  // Korean text keeps its hanja in the Korean face
                return fonts_.RoleFace(IsCjkRole(lang.role) ? lang.role : FontRole::CjkSimplified);
            case USCRIPT_HANGUL: return fonts_.RoleFace(FontRole::CjkKorean);
            case USCRIPT_THAI: return fonts_.RoleFace(FontRole::Thai);
            case USCRIPT_ARABIC: return fonts_.RoleFace(FontRole::Arabic);
            case USCRIPT_LATIN:
            case USCRIPT_CYRILLIC:
            case USCRIPT_GREEK: return fonts_.RoleFace(FontRole::Latin);
            default: return -1;
        }
    };
    p.face.assign(n, -1);
    for (size_t i = 0; i < n; ++i) {
        const char32_t c = p.cps[i];
        // Taking the previous character's face without asking whether it has the glyph keeps a
        // space or mark in its neighbour's run. A mark the face lacks is still counted as missing.
        if (Attaches(c) && i > 0) {
            p.face[i] = p.face[i - 1];
            if (!NeedsNoGlyph(c) && !fonts_.Provides(p.face[i], c)) ++out.missing;
            continue;
        }
        if (NeedsNoGlyph(c)) continue;  // leading spaces: settled below
        int pick = -1;
        const int sf = scriptFace(p.script[i]);
        // The script's face goes before the chain, which starts with the language's own face.
        // Latin words in Japanese text thus use the Latin face although the Japanese one may have
        // those letters too.
        if (preferred >= 0 && fonts_.Provides(preferred, c)) pick = preferred;
        if (pick < 0 && sf >= 0 && fonts_.Provides(sf, c)) pick = sf;
        for (size_t k = 0; pick < 0 && k < chain.size(); ++k)
            if (fonts_.Provides(chain[k], c)) pick = chain[k];
        // A character that no face provides still gets one, so it stays in a run and its bytes
        // stay covered by a piece.
        if (pick < 0) {
            ++out.missing;
            pick = sf >= 0 ? sf : chain.front();
        }
        p.face[i] = pick;
    }
    {
        // Walks backwards so that leading spaces join the first face after them. A paragraph of
        // spaces alone takes the first face of the chain.
        int next = chain.front();
        for (size_t i = n; i-- > 0;) {
            if (p.face[i] >= 0)
                next = p.face[i];
            else
                p.face[i] = next;
        }
    }

    // Runs: one face, one level, one script.
    for (size_t i = 0; i < n;) {
        Paragraph::Run run;
        run.s = i;
        run.face = p.face[i];
        run.level = p.level[i];
        run.tag = ScriptTag(p.script[i]);
        size_t j = i + 1;
        while (j < n && p.face[j] == run.face && p.level[j] == run.level && ScriptTag(p.script[j]) == run.tag) ++j;
        run.e = j;
        p.runs.push_back(run);
        i = j;
    }

    // Cuts the runs to [s, e) and measures each part, in logical order. Both width checks and the
    // final lines go through here, so the width tested is the width placed. A run covering 0..10
    // asked for 4..7 yields one piece of three characters.
    auto pieces = [&](size_t s, size_t e) {
        std::vector<Piece> list;
        for (const auto& run : p.runs) {
            const size_t a = std::max(s, run.s), b = std::min(e, run.e);
            if (a >= b) continue;
            Piece piece;
            piece.face = run.face;
            piece.px = out.px;
            piece.bold = style.bold;
            piece.script = run.tag;
            piece.rtl = (run.level & 1) != 0;
            piece.level = run.level;
            piece.byteBegin = p.offs[a];
            piece.byteEnd = p.offs[b];
            for (size_t k = a; k < b; ++k) {
                // Tabs are drawn as one space and dropped controls leave no text, yet the byte
                // range still covers them, so text and byte range can differ in length.
                if (p.cps[k] == '\t')
                    piece.text += ' ';
                else if (!IsDropped(p.cps[k]))
                    AppendUtf8(piece.text, p.cps[k]);
            }
            list.push_back(std::move(piece));
            // A piece made up of dropped characters has nothing to shape, so it gets width 0
            // without a call to advance.
            list.back().advance = list.back().text.empty() ? 0 : advance(list.back().request());
        }
        return list;
    };
    auto width = [&](size_t s, size_t e) {
        int w = 0;
        for (const auto& piece : pieces(s, e)) w += piece.advance;
        return w;
    };
    auto trimEnd = [&](size_t s, size_t e) {
        while (e > s && IsSpace(p.cps[e - 1])) --e;
        return e;
    };

    // Line-break opportunities.
    const float maxWidth = std::isfinite(style.maxWidth) ? style.maxWidth : 0.0f;
    // A width of zero, below zero or not finite means no wrapping, so no breaks are looked up and
    // the paragraph becomes one line.
    if (maxWidth > 0.0f) {
        if (UBreakIterator* bi = LineBreaker(locale)) {
            UErrorCode err = U_ZERO_ERROR;
            ubrk_setText(bi, p.u16.data(), len16, &err);
            if (U_SUCCESS(err))
                for (int32_t b = ubrk_following(bi, 0); b != UBRK_DONE; b = ubrk_following(bi, b)) {
                    const size_t at = p.u16ToCp[static_cast<size_t>(b)];
                    // Skips ICU's break when word letters stand on both sides. The test at < n
                    // keeps the paragraph's end as a break and guards the read of the next
                    // character.
                    if (lang.keepWords && at < n && WordLetter(p.cps[at - 1]) && WordLetter(p.cps[at])) continue;
                    p.breaks.push_back(at);
                }
        }
    }
    // The end must be the last entry even when ICU is unavailable or fails: greedyEnd relies on it
    // to move past pos, or the line loop would not finish.
    if (p.breaks.empty() || p.breaks.back() != n) p.breaks.push_back(n);

    // Grapheme boundaries, for words wider than a whole line.
    bool charactersSet = false;
    // The next position where a word may be cut without parting a base from its marks. The text is
    // set on first need, once per paragraph, as the iterator is shared. Without ICU it steps one
    // character; either way it returns more than pos.
    auto nextCluster = [&](size_t pos) -> size_t {
        UErrorCode err = U_ZERO_ERROR;
        if (!characters_) characters_ = ubrk_open(UBRK_CHARACTER, "", nullptr, 0, &err);
        if (characters_ && !charactersSet) {
            ubrk_setText(characters_, p.u16.data(), len16, &err);
            charactersSet = U_SUCCESS(err);
        }
        if (!charactersSet) return pos + 1;
        const int32_t b = ubrk_following(characters_, static_cast<int32_t>(p.cpToU16[pos]));
        return b == UBRK_DONE ? n : std::max<size_t>(pos + 1, p.u16ToCp[static_cast<size_t>(b)]);
    };
    // The last cluster start before pos, found by walking forward from floor. It returns floor
    // itself when there is a single cluster, which the caller reads as nothing left to cut.
    auto previousCluster = [&](size_t pos, size_t floor) -> size_t {
        size_t best = floor;
        for (size_t c = nextCluster(floor); c < pos; c = nextCluster(c)) best = c;
        return best;
    };

    // The small slack keeps float rounding from pushing out a line that just fits: 100 pixels
    // still fit a maximum of 99.995.
    const float limit = maxWidth + 0.01f;
    // Picks the end of the line starting at pos by adding up segments between breaks, which avoids
    // shaping the whole line again for each word. Spaces after a word count once another word
    // follows, but not against the limit at the line's end. With a limit of 100, a word of 40, a
    // space of 5 and a word of 55 fit exactly, whatever space comes next.
    auto greedyEnd = [&](size_t pos) -> size_t {
        if (maxWidth <= 0.0f) return n;
        float w = 0.0f;
        size_t end = pos;
        for (size_t k = 0; k < p.breaks.size(); ++k) {
            const size_t e = p.breaks[k];
            // A line may start in the middle of a word that was cut, so breaks at or before the
            // current end are passed over.
            if (e <= end) continue;
            const size_t te = trimEnd(end, e);
            const int trimmed = width(end, te);
            if (end > pos && w + static_cast<float>(trimmed) > limit) {
                // Words measured apart add up to a little more than the shaped line (rounding,
                // kerning): ask the shaper about the whole line before giving up on the word.
                const int exact = width(pos, trimEnd(pos, e));
                if (static_cast<float>(exact) > limit) return end;
                // Replaces the running sum with the shaped width, so the excess from earlier words
                // is not carried into the next test.
                w = static_cast<float>(exact + width(te, e));
                end = e;
                continue;
            }
            if (end == pos && static_cast<float>(trimmed) > limit) {
                // Too wide alone: cut it between characters.
                float cw = 0.0f;
                size_t c = pos;
                while (c < te) {
                    const size_t next = std::min(nextCluster(c), te);
                    const float add = static_cast<float>(width(c, next));
                    // The first cluster is taken even when it is too wide, so the line moves on.
                    // With a limit of 100 and clusters of 30, the sum reaches 90 and the fourth
                    // would make 120, so the cut falls after three.
                    if (c > pos && cw + add > limit) return c;
                    cw += add;
                    c = next;
                }
                // The clusters fitted when measured one by one although the whole word did not;
                // the check after greedyEnd shortens the line.
                return e;
            }
            w += static_cast<float>(trimmed + width(te, e));
            end = e;
        }
        return end;
    };

    size_t pos = 0;
    while (pos < n) {
        size_t end = greedyEnd(pos);
        // Segment widths add up to a little less or more than the shaped line: check it.
        while (maxWidth > 0.0f) {
            const size_t te = trimEnd(pos, end);
            if (static_cast<float>(width(pos, te)) <= limit) break;
            // Steps back to the last break inside the line or, if there is none, drops one
            // cluster. The end shrinks each time and stays above pos, so the loop finishes with at
            // least one cluster on the line.
            size_t back = pos;
            for (size_t b : p.breaks)
                if (b > pos && b < end) back = b;
            if (back == pos) back = previousCluster(te, pos);
            if (back == pos) break;  // a single character wider than the line
            end = back;
        }
        LaidLine line;
        line.byteBegin = p.offs[pos];
        // The byte range includes the trailing spaces although the pieces leave them out, so lines
        // of one paragraph join without gaps.
        line.byteEnd = p.offs[end];
        line.rtl = p.rtl;
        std::vector<Piece> logical = pieces(pos, trimEnd(pos, end));
        if (!logical.empty()) {
            std::vector<UBiDiLevel> levels;
            for (const auto& piece : logical) levels.push_back(piece.level);
            std::vector<int32_t> order(logical.size());
            // Fills order with logical indices from left to right. Two pieces at level 1 with
            // advances 30 and 50 come out as 1, 0: the second is placed at x = 0, the first at 50,
            // and the line is 80 wide.
            ubidi_reorderVisual(levels.data(), static_cast<int32_t>(levels.size()), order.data());
            int x = 0;
            for (int32_t idx : order) {
                Piece piece = std::move(logical[static_cast<size_t>(idx)]);
                piece.x = x;
                x += piece.advance;
                line.pieces.push_back(std::move(piece));
            }
            line.width = x;
        }
        out.lines.push_back(std::move(line));
        // The next line starts after the spaces that ended this one, so a wrapped line does not
        // begin with them.
        pos = end;
    }
}

}  // namespace tw::text
