#pragma once
// Text in every language the game ships: fonts per script, shaping (HarfBuzz through SDL_ttf),
// right-to-left runs, line breaking with ICU, alignment, outline and shadow, cached glyph runs.
// Drawables and the interface toolkit turn the resulting images into textured quads.
#include <cstddef>
#include <cstdint>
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

// Coordinates are pixels in the layout box: x to the right, y down, (0, 0) its top-left corner.
// Each line is placed inside the box (width of the widest line) by the style's alignment; the
// caller places the box itself.
struct TextLayout {
    float width = 0.0f;   // of the widest line, in pixels
    float height = 0.0f;  // of all lines
    // A stretch of one font and one direction, in the order it is drawn from left to right.
    struct Run {
        size_t begin = 0, end = 0;  // byte range of the source text
        float x = 0.0f;             // left edge in the layout box
        float width = 0.0f;
        bool rightToLeft = false;
        std::string font;           // family name of the face that draws it
    };
    struct Line {
        size_t begin = 0, end = 0;  // byte range of the source text (trailing spaces included, line break not)
        float width = 0.0f;         // trailing spaces not counted
        bool rightToLeft = false;   // the paragraph's direction
        float x = 0.0f;             // left edge of the line in the layout box (alignment)
        float top = 0.0f;           // top of the line's box
        float baseline = 0.0f;
        std::vector<Run> runs;
    };
    std::vector<Line> lines;
    int missingGlyphs = 0;  // characters no font could draw
    // Where the layout box's top-left corner lies in the image Render returns: ink that reaches
    // outside the box (outline, shadow, tall marks) widens the image to the left and top.
    // Set by Render; Measure leaves it at zero.
    Vector2 origin{0.0f, 0.0f};
};

// One font face as the text system found it.
struct FontFaceInfo {
    std::string file;
    int faceIndex = 0;  // within a font collection (.ttc)
    std::string family;
    bool bold = false;
};

// Init and Shutdown belong to the main thread; Measure and Render may be called from any thread
// (one lock guards the fonts and caches). Measure or Render before Init runs Init with defaults.
class TextSystem {
public:
    static TextSystem& Get();

    struct Options {
        // Searched first, in order, for override fonts: every font file there is registered by
        // its family name, and one with the family of a built-in choice replaces it.
        // Empty: the data folder's fonts/ (when it exists).
        std::vector<std::string> fontFolders;
        // Also use the fonts installed on the machine: the usual paths within systemFolders
        // first, then anywhere below them.
        bool systemFonts = true;
        std::vector<std::string> systemFolders{"/usr/share/fonts", "/usr/local/share/fonts"};
        // Languages Init must find a font for; empty: the 13 the game ships.
        std::vector<std::string> languages;
        size_t imageCacheBytes = 32u << 20;  // finished labels
        size_t runCacheBytes = 16u << 20;    // rendered runs (coverage only, any colour)
    };

    // Finds and opens the fonts. False with a message naming what is missing. Whatever was
    // found stays usable: a language without its own font draws with the others and counts
    // missingGlyphs.
    bool Init(std::string* error = nullptr);
    bool Init(const Options& options, std::string* error = nullptr);
    bool ready() const;  // at least one font is open

    TextLayout Measure(std::string_view utf8, const TextStyle& style);
    // The text drawn into a tightly sized image (outline and shadow included).
    Image Render(std::string_view utf8, const TextStyle& style, TextLayout* layout = nullptr);

    // Font files chosen for a language, for diagnostics: its regular face, then its bold one.
    std::vector<std::string> FontFilesFor(std::string_view language);
    // The faces a language draws with, its own first, then the fall-backs in the order tried.
    std::vector<FontFaceInfo> FacesFor(std::string_view language);
    // Family names of every face found (built-in choices and override fonts).
    std::vector<std::string> FontFamilies();

    // The 13 language codes the game ships, and facts about a code.
    static const std::vector<std::string>& Languages();
    static bool IsRightToLeft(std::string_view language);
    static std::string LanguageName(std::string_view language);  // "Japanese"; the code when unknown

    struct CacheStats {
        uint64_t imageHits = 0, imageMisses = 0;
        uint64_t layoutHits = 0, layoutMisses = 0;
        uint64_t runHits = 0, runMisses = 0;
        size_t imageBytes = 0, runBytes = 0;
    };
    CacheStats cacheStats() const;
    void ClearCaches();  // fonts stay open

    void Shutdown();

private:
    TextSystem() = default;
    struct Impl;
    Impl* impl_ = nullptr;
};

}  // namespace tw
