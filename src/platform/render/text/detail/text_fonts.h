#pragma once
// Font discovery and SDL_ttf font instances. Only the text system's .cpp files include this.
#include <SDL2/SDL_ttf.h>

#include <array>
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/render/text/lru_cache.h"
#include "platform/render/text/text_languages.h"

namespace tw::text {

struct Face {
    int id = -1;
    std::string file;
    int index = 0;  // face within a collection
    std::string family;
    std::string styleName;
    bool bold = false;
    bool fromOverride = false;
    int boldFace = -1;          // the bold face of the same family, when there is one
    TTF_Font* probe = nullptr;  // a small instance that answers "has this glyph"
};

// One open font at one pixel size and outline width.
struct FontInstance {
    TTF_Font* font = nullptr;
    int face = -1;
    int px = 0;
    int outline = 0;
    bool syntheticBold = false;
    int space = 0;          // advance of U+0020 without the outline
    int surfaceHeight = 0;  // of a rendered string whose glyphs stay inside the font's box
    int baseline = 0;       // baseline row in such a surface
    int descent = 0;        // rows below the baseline in it
    FontInstance() = default;
    FontInstance(const FontInstance&) = delete;
    FontInstance& operator=(const FontInstance&) = delete;
    ~FontInstance();
};

// Coverage of one shaped run, cropped to its ink: the "pen" is where the run starts on the
// baseline, so the ink's top-left corner sits at (pen.x + left, baseline + top).
struct RunBitmap {
    int advance = 0;
    int left = 0, top = 0;
    int width = 0, height = 0;
    std::vector<uint8_t> alpha;
    size_t bytes() const { return alpha.size() + sizeof(RunBitmap); }
};

struct FontSearch {
    std::vector<std::string> overrideFolders;
    bool systemFonts = true;
    std::vector<std::string> systemRoots{"/usr/share/fonts", "/usr/local/share/fonts"};
};

class FontLibrary {
public:
    FontLibrary() = default;
    ~FontLibrary();
    FontLibrary(const FontLibrary&) = delete;
    FontLibrary& operator=(const FontLibrary&) = delete;

    // Registers the override fonts and finds a face for every role it can. Returns the roles
    // left without a face, each with what was looked for.
    std::vector<std::pair<FontRole, std::string>> Open(const FontSearch& search);
    void Close();

    bool empty() const { return faces_.empty(); }
    const std::vector<Face>& faces() const { return faces_; }
    const Face& face(int id) const { return faces_[static_cast<size_t>(id)]; }
    int RoleFace(FontRole role) const { return roles_[static_cast<size_t>(role)]; }
    // A face of this family (case does not matter), the bold one when asked and present; -1 if none.
    int FindFamily(std::string_view family) const;
    bool Provides(int face, char32_t c) const;

    // Proportions of the Latin face: its em and ascent as fractions of its line height.
    float emPerLine() const { return emPerLine_; }
    float ascentPerLine() const { return ascentPerLine_; }

    // An open instance; bold picks the family's bold face or makes the glyphs bolder. The
    // pointer is valid until the next call.
    FontInstance* Instance(int face, int px, int outline, bool bold);

    // Shaping through SDL_ttf (HarfBuzz) with the run's script and direction.
    int Advance(FontInstance& inst, const char* script, bool rtl, std::string_view utf8);
    RunBitmap Render(FontInstance& inst, const char* script, bool rtl, std::string_view utf8);

    const std::vector<std::string>& searched() const { return searched_; }

private:
    int RegisterFile(const std::string& path, bool fromOverride, const std::vector<std::string>* onlyFamilies);
    TTF_Font* OpenFace(const std::string& path, int px, long index);
    const std::vector<std::string>& SystemFiles(const std::string& basename);
    void LinkBoldFaces();

    bool ttfOpen_ = false;
    // Font files mapped into memory once: FreeType and HarfBuzz then read glyphs without a
    // system call each, and every size of a face shares the same pages.
    struct Mapped {
        const void* data = nullptr;
        size_t size = 0;
        bool mapped = false;             // by mmap; otherwise read into `copy`
        std::vector<unsigned char> copy;
    };
    std::map<std::string, Mapped> files_;
    std::vector<Face> faces_;
    std::map<std::string, std::vector<int>> facesByFile_;
    std::array<int, static_cast<size_t>(FontRole::Count)> roles_{};
    std::vector<std::string> systemRoots_;
    bool systemWalked_ = false;
    std::map<std::string, std::vector<std::string>> systemByName_;  // basename -> paths
    std::vector<std::string> searched_;
    LruCache<std::unique_ptr<FontInstance>> instances_{48};
    float emPerLine_ = 0.73f;
    float ascentPerLine_ = 0.78f;
};

}  // namespace tw::text
