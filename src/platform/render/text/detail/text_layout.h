#pragma once
// Lays text out: runs per font and script, bidi order, ICU line breaks, alignment.
// Only the text system's .cpp files include this.
#include <array>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "platform/render/text/text.h"
#include "platform/render/text/detail/text_fonts.h"

struct UBiDi;
struct UBreakIterator;

namespace tw::text {

// What SDL_ttf is asked to shape: one font, one script, one direction.
struct ShapeRequest {
    int face = -1;
    int px = 0;
    bool bold = false;
    const char* script = "Latn";
    bool rtl = false;
    std::string_view text;
};

struct Piece {
    int face = -1;
    int px = 0;
    bool bold = false;
    std::array<char, 5> script{'L', 'a', 't', 'n', 0};
    bool rtl = false;
    uint8_t level = 0;  // bidi embedding level
    std::string text;  // what is shaped (controls dropped, tabs as spaces)
    size_t byteBegin = 0, byteEnd = 0;
    int x = 0;  // from the line's left edge
    int advance = 0;
    ShapeRequest request() const { return {face, px, bold, script.data(), rtl, text}; }
};

struct LaidLine {
    size_t byteBegin = 0, byteEnd = 0;
    int width = 0;
    bool rtl = false;
    int x = 0;
    float top = 0.0f;
    int baseline = 0;
    std::vector<Piece> pieces;  // left to right
};

struct Laid {
    int width = 0;
    float height = 0.0f;
    int px = 0;
    int missing = 0;
    std::vector<LaidLine> lines;
};

using AdvanceFn = std::function<int(const ShapeRequest&)>;

class Typesetter {
public:
    explicit Typesetter(FontLibrary& fonts);
    ~Typesetter();
    Typesetter(const Typesetter&) = delete;
    Typesetter& operator=(const Typesetter&) = delete;

    // Widths come from `advance` so the caller can cache them.
    Laid LayOut(std::string_view utf8, const TextStyle& style, const AdvanceFn& advance);

    // The faces tried for a language, its own first.
    std::vector<int> FaceChain(std::string_view language, int preferred) const;

private:
    struct Paragraph;
    void LayOutParagraph(Paragraph& p, const TextStyle& style, const AdvanceFn& advance, Laid& out);
    UBreakIterator* LineBreaker(const std::string& locale);

    FontLibrary& fonts_;
    UBiDi* bidi_ = nullptr;
    std::map<std::string, UBreakIterator*> lineBreakers_;
    UBreakIterator* characters_ = nullptr;
};

}  // namespace tw::text
