/*
 * Splits the input into bounded lines, screens raw text and renders answers as JSON. Broken UTF-8
 * is treated in two ways: messages get the offending bytes spelled out, while Dump puts a
 * replacement character in their place.
 */
#include "platform/automation/harness_lines.h"

#include <istream>

namespace tw::HarnessLines {

// A last line without a newline still counts: "a\nb" gives "a", then "b", then false.
bool Read(std::istream& in, std::string& line, bool& tooLong, size_t maxBytes) {
    line.clear();
    tooLong = false;
    std::streambuf* buf = in.rdbuf();
    if (!buf || !in.good()) return false;
    bool any = false;
    for (;;) {
        const int c = buf->sbumpc();
        if (c == std::char_traits<char>::eof()) {
            // Reading the buffer directly leaves the stream's state alone, so the end is marked by
            // hand; the good() test then stops the next call.
            in.setstate(std::ios::eofbit);
            return any;
        }
        any = true;
        if (c == '\n') return true;
        if (line.size() < maxBytes)
            line.push_back(static_cast<char>(c));
        else
            tooLong = true;
    }
}

namespace {
// Length of the valid UTF-8 sequence starting at `s[i]`, or 0.
size_t SequenceLength(std::string_view s, size_t i) {
    // Plain char may be signed, and bytes from 0x80 up would then compare as negative.
    const auto b = [&](size_t k) { return static_cast<unsigned char>(s[k]); };
    const unsigned char c = b(i);
    if (c < 0x80) return 1;
    size_t n = 0;
    unsigned char lo = 0x80, hi = 0xBF;  // the allowed range of the second byte
    if (c >= 0xC2 && c <= 0xDF) n = 2;
    else if (c == 0xE0) n = 3, lo = 0xA0;
    else if (c >= 0xE1 && c <= 0xEC) n = 3;
    else if (c == 0xED) n = 3, hi = 0x9F;  // no surrogates
    else if (c >= 0xEE && c <= 0xEF) n = 3;
    else if (c == 0xF0) n = 4, lo = 0x90;
    else if (c >= 0xF1 && c <= 0xF3) n = 4;
    else if (c == 0xF4) n = 4, hi = 0x8F;  // nothing past U+10FFFF
    else return 0;
    // A sequence cut off by the end of the text is invalid, and this also keeps the reads below in
    // bounds.
    if (i + n > s.size()) return 0;
    if (b(i + 1) < lo || b(i + 1) > hi) return 0;
    for (size_t k = 2; k < n; ++k)
        if (b(i + k) < 0x80 || b(i + k) > 0xBF) return 0;
    return n;
}
}  // namespace

std::string EscapeInvalidUtf8(std::string_view text) {
    static const char* const kHex = "0123456789ABCDEF";
    std::string out;
    out.reserve(text.size());
    for (size_t i = 0; i < text.size();) {
        if (size_t n = SequenceLength(text, i)) {
            out.append(text.substr(i, n));
            i += n;
            continue;
        }
        // Steps one byte at a time: a text ending in E2 82 comes out as \xE2\x82.
        const auto c = static_cast<unsigned char>(text[i++]);
        out += "\\x";
        out += kHex[c >> 4];
        out += kHex[c & 15];
    }
    return out;
}

// A stray closing bracket cannot take the depth below 0, so it hides no later nesting. [{"a":"["}]
// gives 2.
int NestingDepth(std::string_view text) {
    int depth = 0, deepest = 0;
    bool inString = false, escaped = false;
    for (char c : text) {
        if (inString) {
            if (escaped) escaped = false;
            else if (c == '\\') escaped = true;
            else if (c == '"') inString = false;
            continue;
        }
        if (c == '"') inString = true;
        else if (c == '[' || c == '{') deepest = std::max(deepest, ++depth);
        else if ((c == ']' || c == '}') && depth > 0) --depth;
    }
    return deepest;
}

std::string Dump(const nlohmann::ordered_json& answer) {
    // The indent of -1 puts everything on one line, and newlines inside texts are escaped.
    return answer.dump(-1, ' ', false, nlohmann::ordered_json::error_handler_t::replace);
}

}  // namespace tw::HarnessLines
