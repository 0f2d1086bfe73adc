/*
 * Both functions walk the text one sequence at a time through the same check, so what FirstInvalid
 * accepts Repair leaves unchanged. Repair copies the valid start in one go and rebuilds the text
 * from the first bad byte on.
 */
#include "platform/base/utf8.h"

namespace tw {

namespace {
// The length of the valid sequence at text[i], or 0.
size_t SequenceAt(std::string_view text, size_t i) {
    auto byte = [&](size_t k) { return static_cast<unsigned char>(text[k]); };
    unsigned char c = byte(i);
    if (c < 0x80) return 1;
    size_t n;
    unsigned char lo = 0x80, hi = 0xBF;  // the allowed range of the second byte
    if (c >= 0xC2 && c <= 0xDF) n = 2;
    else if (c == 0xE0) n = 3, lo = 0xA0;
    else if (c == 0xED) n = 3, hi = 0x9F;  // no surrogates
    else if (c >= 0xE1 && c <= 0xEF) n = 3;
    else if (c == 0xF0) n = 4, lo = 0x90;
    else if (c >= 0xF1 && c <= 0xF3) n = 4;
    else if (c == 0xF4) n = 4, hi = 0x8F;  // nothing past U+10FFFF
    else return 0;
    // Tested before the later bytes are read, so a sequence cut off by the end of the text is
    // invalid rather than read past it.
    if (i + n > text.size()) return 0;
    if (byte(i + 1) < lo || byte(i + 1) > hi) return 0;
    for (size_t k = 2; k < n; ++k)
        if (byte(i + k) < 0x80 || byte(i + k) > 0xBF) return 0;
    return n;
}
}  // namespace

size_t Utf8::FirstInvalid(std::string_view text) {
    for (size_t i = 0; i < text.size();) {
        size_t n = SequenceAt(text, i);
        if (n == 0) return i;
        i += n;
    }
    return std::string_view::npos;
}

bool Utf8::Repair(std::string& text) {
    size_t first = FirstInvalid(text);
    if (first == std::string::npos) return false;
    std::string out(text, 0, first);
    for (size_t i = first; i < text.size();) {
        size_t n = SequenceAt(text, i);
        if (n == 0) {
            out += "\xEF\xBF\xBD";
            // Only one byte is skipped, so the bytes E2 82 41 become two U+FFFD and then 'A'.
            ++i;
        } else {
            out.append(text, i, n);
            i += n;
        }
    }
    text = std::move(out);
    return true;
}

}  // namespace tw
