#pragma once
// Text in every language the game ships: fonts per script, shaping (HarfBuzz through SDL_ttf),
// right-to-left runs, line breaking with ICU, alignment, outline and shadow, cached glyph runs.
// Drawables and the interface toolkit turn the resulting images into textured quads.
#include <string>
#include <string_view>
#include <vector>

#include "platform/base/color.h"
#include "platform/base/vector.h"
#include "platform/render/image.h"

namespace tw {

enum class TextAlign { Left, Center, Right };

struct TextStyle {
    std::string language = "en";  // "en", "fr", "de", "es", "it", "pt", "ru", "ja", "ko", "zh-Hans", "zh-Hant", "th", "ar", ...
    std::string font;             // a font family name to prefer; empty: the language's default
    float size = 32.0f;           // pixels from one baseline to the next at lineSpacing 1
    Color color = Color::white();
    TextAlign align = TextAlign::Left;
    float maxWidth = 0.0f;        // wrap to this many pixels; 0 = one line per paragraph
    float lineSpacing = 1.0f;
    bool bold = false;
    float outlineWidth = 0.0f;    // pixels
    Color outlineColor = Color::black();
    Vector2 shadowOffset{0.0f, 0.0f};  // pixels, y down; zero = no shadow
    Color shadowColor{0.0f, 0.0f, 0.0f, 0.5f};
};

struct TextLayout {
    float width = 0.0f;   // of the widest line, in pixels
    float height = 0.0f;  // of all lines
    struct Line {
        size_t begin = 0, end = 0;  // byte range of the source text
        float width = 0.0f;
        bool rightToLeft = false;
    };
    std::vector<Line> lines;
    int missingGlyphs = 0;  // characters no font could draw
};

class TextSystem {
public:
    static TextSystem& Get();

    // Finds and opens the fonts. False with a message naming what is missing.
    bool Init(std::string* error = nullptr);
    bool ready() const;

    TextLayout Measure(std::string_view utf8, const TextStyle& style);
    // The text drawn into a tightly sized image (outline and shadow included).
    Image Render(std::string_view utf8, const TextStyle& style, TextLayout* layout = nullptr);

    // Font files chosen for a language, for diagnostics.
    std::vector<std::string> FontFilesFor(std::string_view language);

    void Shutdown();

private:
    TextSystem() = default;
    struct Impl;
    Impl* impl_ = nullptr;
};

}  // namespace tw
