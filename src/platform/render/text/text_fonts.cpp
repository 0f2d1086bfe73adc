/*
 * Finds, opens and measures the font faces the game draws with, and turns one run of text into an
 * alpha bitmap. Open registers override fonts first, then fills each role from a recipe of family
 * and file names, searching the machine only for what is still absent. Instance hands out a sized,
 * cached copy of a registered face, and Advance and Render work on that copy. All fonts read from
 * file contents held in files_, so those bytes must outlive every open TTF_Font. Nothing here
 * takes a lock, and shaping settings are written into shared fonts, so calls must not overlap.
 */
#include "platform/render/text/detail/text_fonts.h"

#include <SDL2/SDL.h>
#include <unicode/utf8.h>

#include <fcntl.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <fstream>
#include <system_error>

#include "platform/base/log.h"

namespace tw::text {

namespace fs = std::filesystem;

namespace {

// What can fill one role. File names only decide which files get opened; the role is settled by
// the family name read from inside the font.
struct RoleRecipe {
    FontRole role;
    std::vector<std::string> families;  // accepted, best first
    std::vector<std::string> files;
    std::vector<std::string> boldFiles;
};

// Built once on first use. The first family of each recipe is also the name reported when its role
// stays unfilled.
const std::vector<RoleRecipe>& RoleRecipes() {
    static const std::vector<RoleRecipe> recipes = [] {
        std::vector<RoleRecipe> s;
        s.push_back({FontRole::Latin, {"Noto Sans"}, {"NotoSans-Regular.ttf", "NotoSans-Regular.otf"},
                     {"NotoSans-Bold.ttf", "NotoSans-Bold.otf"}});
        // The CJK collection holds all four; single-language files are the same design.
        const char* cjk[4][3] = {{"JP", "jp", "JP"}, {"KR", "kr", "KR"}, {"SC", "sc", "SC"}, {"TC", "tc", "TC"}};
        const FontRole roles[4] = {FontRole::CjkJapanese, FontRole::CjkKorean, FontRole::CjkSimplified,
                                   FontRole::CjkTraditional};
        // For i = 0, up is "JP" and low is "jp", which gives names such as
        // NotoSansCJKjp-Regular.otf and NotoSansJP-Regular.otf. All four roles list the same
        // collection files first.
        for (int i = 0; i < 4; ++i) {
            const std::string up = cjk[i][0], low = cjk[i][1];
            s.push_back({roles[i],
                         {"Noto Sans CJK " + up, "Noto Sans " + up},
                         {"NotoSansCJK-Regular.ttc", "NotoSansCJK-Regular.otc", "NotoSansCJK" + low + "-Regular.otf",
                          "NotoSans" + up + "-Regular.otf", "NotoSans" + up + "-Regular.ttf"},
                         {"NotoSansCJK-Bold.ttc", "NotoSansCJK-Bold.otc", "NotoSansCJK" + low + "-Bold.otf",
                          "NotoSans" + up + "-Bold.otf", "NotoSans" + up + "-Bold.ttf"}});
        }
        s.push_back({FontRole::Thai, {"Noto Sans Thai", "Noto Sans Thai UI"},
                     {"NotoSansThai-Regular.ttf", "NotoSansThai-Regular.otf", "NotoSansThaiUI-Regular.ttf"},
                     {"NotoSansThai-Bold.ttf", "NotoSansThai-Bold.otf", "NotoSansThaiUI-Bold.ttf"}});
        s.push_back({FontRole::Arabic, {"Noto Sans Arabic", "Noto Sans Arabic UI", "Noto Naskh Arabic"},
                     {"NotoSansArabic-Regular.ttf", "NotoSansArabic-Regular.otf", "NotoSansArabicUI-Regular.ttf",
                      "NotoNaskhArabic-Regular.ttf"},
                     {"NotoSansArabic-Bold.ttf", "NotoSansArabic-Bold.otf", "NotoSansArabicUI-Bold.ttf",
                      "NotoNaskhArabic-Bold.ttf"}});
        return s;
    }();
    return recipes;
}

// Where distributions put Noto; checked before walking the whole font tree.
const char* const kKnownDirs[] = {
    "/usr/share/fonts/truetype/noto", "/usr/share/fonts/opentype/noto", "/usr/share/fonts/noto",
    "/usr/share/fonts/noto-cjk",      "/usr/share/fonts/google-noto",   "/usr/share/fonts/google-noto-cjk",
};

std::string Lower(std::string_view s) {
    std::string out(s);
    // The cast to unsigned char matters: tolower is undefined for negative values, which UTF-8
    // bytes become where char is signed.
    for (char& c : out) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return out;
}

// Judges by extension alone, ignoring case, so "A.TTF" passes. Whether the content is a font shows
// only when RegisterFile opens it.
bool IsFontFile(const fs::path& p) {
    const std::string ext = Lower(p.extension().string());
    return ext == ".ttf" || ext == ".otf" || ext == ".ttc" || ext == ".otc";
}

// Substring match on the style name, so "SemiBold" and "ExtraBold" count as bold too, while
// "Medium" does not.
bool LooksBold(const std::string& style) {
    const std::string s = Lower(style);
    return s.find("bold") != std::string::npos || s.find("black") != std::string::npos ||
           s.find("heavy") != std::string::npos;
}

// The filter for machine fonts. It spans the roles together, so opening a collection for one role
// also registers the faces that later roles need.
std::vector<std::string> AllRoleFamilies() {
    std::vector<std::string> out;
    for (const auto& recipe : RoleRecipes())
        for (const auto& f : recipe.families) out.push_back(f);
    return out;
}

std::string Join(const std::vector<std::string>& items, const char* sep) {
    std::string out;
    for (const auto& s : items) {
        if (!out.empty()) out += sep;
        out += s;
    }
    return out;
}

}  // namespace

FontInstance::~FontInstance() {
    if (font) TTF_CloseFont(font);
}

FontLibrary::~FontLibrary() { Close(); }

// The order matters: sized instances and probes read from the mapped files, so they are closed
// before munmap, and they must be gone before TTF_Quit. Open calls this first, so it also has to
// work on a library that was never opened.
void FontLibrary::Close() {
    instances_.Clear();
    for (auto& f : faces_)
        if (f.probe) TTF_CloseFont(f.probe);
    faces_.clear();
    facesByFile_.clear();
    roles_.fill(-1);
    systemWalked_ = false;
    systemByName_.clear();
    searched_.clear();
    for (auto& [path, m] : files_)
        if (m.mapped) munmap(const_cast<void*>(m.data), m.size);
    files_.clear();
    if (ttfOpen_) {
        TTF_Quit();
        ttfOpen_ = false;
    }
}

// Opens one face at one size. The file is loaded once per path and kept, so further sizes and
// collection members share the same bytes. Returns null with the SDL_ttf error set when the file
// is unreadable or empty.
TTF_Font* FontLibrary::OpenFace(const std::string& path, int px, long index) {
    auto it = files_.find(path);
    if (it == files_.end()) {
        Mapped m;
        const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
        struct stat st {};
        if (fd >= 0 && fstat(fd, &st) == 0 && st.st_size > 0) {
            void* p = mmap(nullptr, static_cast<size_t>(st.st_size), PROT_READ, MAP_PRIVATE, fd, 0);
            if (p != MAP_FAILED) {
                m.data = p;
                m.size = static_cast<size_t>(st.st_size);
                m.mapped = true;
            }
        }
        // The mapping stays valid after its descriptor is closed.
        if (fd >= 0) ::close(fd);
        // Fallback for files that could not be mapped: read them whole into memory the entry owns.
        if (!m.mapped) {
            std::ifstream in(path, std::ios::binary);
            m.copy.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
            m.data = m.copy.data();
            m.size = m.copy.size();
        }
        if (m.size == 0) {
            TTF_SetError("cannot read the file");
            return nullptr;
        }
        it = files_.emplace(path, std::move(m)).first;
    }
    SDL_RWops* rw = SDL_RWFromConstMem(it->second.data, static_cast<int>(it->second.size));
    // The 1 makes SDL_ttf free rw together with the font; the bytes behind it still belong to
    // files_. At SDL_ttf's default 72 DPI a point size equals a pixel size, so px is passed
    // straight through.
    return rw ? TTF_OpenFontIndexRW(rw, 1, px, index) : nullptr;
}

// Returns how many faces of the file were kept. A null onlyFamilies keeps each face that has a
// family name. A path is handled once: later calls return the earlier count, whatever filter they
// pass.
int FontLibrary::RegisterFile(const std::string& path, bool fromOverride, const std::vector<std::string>* onlyFamilies) {
    if (auto it = facesByFile_.find(path); it != facesByFile_.end()) return static_cast<int>(it->second.size());
    // The entry is created before opening, so a file that fails is remembered as having no faces
    // and is not tried or logged again.
    auto& ids = facesByFile_[path];
    TTF_Font* first = OpenFace(path, 16, 0);
    if (!first) {
        Debug::LogWarning(fmt::format("Text: cannot open font {}: {}", path, TTF_GetError()));
        return 0;
    }
    const long count = std::max(1L, TTF_FontFaces(first));
    for (long i = 0; i < count; ++i) {
        // Face 0 is already open from reading the face count, so it is reused; from here it is
        // either kept as a probe or closed below like the others.
        TTF_Font* f = i == 0 ? first : OpenFace(path, 16, i);
        if (!f) continue;
        Face face;
        face.file = path;
        face.index = static_cast<int>(i);
        face.family = TTF_FontFaceFamilyName(f) ? TTF_FontFaceFamilyName(f) : "";
        face.styleName = TTF_FontFaceStyleName(f) ? TTF_FontFaceStyleName(f) : "";
        face.bold = LooksBold(face.styleName);
        face.fromOverride = fromOverride;
        bool wanted = !onlyFamilies;
        if (onlyFamilies)
            for (const auto& fam : *onlyFamilies) wanted = wanted || Lower(fam) == Lower(face.family);
        if (!wanted || face.family.empty()) {
            TTF_CloseFont(f);
            continue;
        }
        // The probe stays open until Close, since Provides asks it about glyphs. The id equals the
        // face's index in faces_, which the rest of the class relies on, so faces must only be
        // appended.
        face.probe = f;
        face.id = static_cast<int>(faces_.size());
        ids.push_back(face.id);
        faces_.push_back(std::move(face));
    }
    return static_cast<int>(ids.size());
}

// Paths of the machine's font files with exactly this file name. The folder walk is costly, so it
// waits for the first call and runs once until Close resets it.
const std::vector<std::string>& FontLibrary::SystemFiles(const std::string& basename) {
    if (!systemWalked_) {
        systemWalked_ = true;
        for (const auto& root : systemRoots_) {
            std::error_code ec;
            if (!fs::is_directory(root, ec)) continue;
            for (fs::recursive_directory_iterator it(root, fs::directory_options::skip_permission_denied, ec), end;
                 !ec && it != end; it.increment(ec)) {
                if (it->is_regular_file(ec) && IsFontFile(it->path()))
                    systemByName_[it->path().filename().string()].push_back(it->path().string());
            }
        }
        // Directory order is unspecified; sorting makes the choice among files of the same name
        // repeatable.
        for (auto& [name, paths] : systemByName_) std::sort(paths.begin(), paths.end());
    }
    static const std::vector<std::string> none;
    auto it = systemByName_.find(basename);
    return it == systemByName_.end() ? none : it->second;
}

// Ignores case and prefers a regular face; a family that has only bold faces still yields one.
// Among equals the earliest registered wins, which puts override fonts ahead. Returns -1 when the
// family is unknown.
int FontLibrary::FindFamily(std::string_view family) const {
    const std::string want = Lower(family);
    for (const auto& f : faces_)
        if (!f.bold && Lower(f.family) == want) return f.id;
    for (const auto& f : faces_)
        if (Lower(f.family) == want) return f.id;
    return -1;
}

// Points each regular face at the first bold face of its family, or -1. It must run after
// registration is complete, because a bold face added later would not be linked.
void FontLibrary::LinkBoldFaces() {
    for (auto& f : faces_) {
        if (f.bold) continue;
        f.boldFace = -1;
        for (const auto& b : faces_)
            if (b.bold && Lower(b.family) == Lower(f.family)) {
                f.boldFace = b.id;
                break;
            }
    }
}

// Returns the roles that got no regular face, each with a message; an empty result means all were
// filled. Faces found for other roles remain usable.
std::vector<std::pair<FontRole, std::string>> FontLibrary::Open(const FontSearch& search) {
    Close();
    if (TTF_Init() != 0) return {{FontRole::Latin, fmt::format("SDL_ttf did not start: {}", TTF_GetError())}};
    ttfOpen_ = true;
    systemRoots_ = search.systemRoots;

    // Override folders first: their faces win over the machine's.
    for (const auto& folder : search.overrideFolders) {
        std::error_code ec;
        if (!fs::is_directory(folder, ec)) {
            searched_.push_back(folder + " (not a folder)");
            continue;
        }
        searched_.push_back(folder);
        std::vector<std::string> files;
        for (fs::recursive_directory_iterator it(folder, fs::directory_options::skip_permission_denied, ec), end;
             !ec && it != end; it.increment(ec))
            if (it->is_regular_file(ec) && IsFontFile(it->path())) files.push_back(it->path().string());
        // Registration order decides between faces of the same family, so it must not depend on
        // directory order.
        std::sort(files.begin(), files.end());
        for (const auto& f : files) RegisterFile(f, true, nullptr);
    }
    // The usual folders count only when they lie within the folders we were told to search.
    std::vector<std::string> knownDirs;
    if (search.systemFonts) {
        for (const char* d : kKnownDirs) {
            std::error_code ec;
            const bool inside = std::any_of(search.systemRoots.begin(), search.systemRoots.end(), [&](const std::string& r) {
                // The added slash makes the prefix match whole folder names: root
                // "/usr/share/fonts/noto" must not take in "/usr/share/fonts/noto-cjk". A known
                // folder that is itself the root does not match either, but the walk still covers
                // it.
                const std::string root = r.ends_with('/') ? r : r + "/";
                return std::string_view(d).starts_with(root);
            });
            if (inside && fs::is_directory(d, ec)) knownDirs.push_back(d);
        }
        searched_.insert(searched_.end(), knownDirs.begin(), knownDirs.end());
        for (const auto& root : search.systemRoots) searched_.push_back(root);
    }

    const std::vector<std::string> roleFamilies = AllRoleFamilies();
    // Families form the outer loop, so a better family wins over one registered earlier. It
    // returns an id rather than a pointer because faces_ can reallocate as files are registered.
    auto findRegular = [&](const RoleRecipe& recipe) {
        for (const auto& fam : recipe.families)
            for (const auto& f : faces_)
                if (!f.bold && Lower(f.family) == Lower(fam)) return f.id;
        return -1;
    };
    auto findBold = [&](int regular) {
        for (const auto& f : faces_)
            if (f.bold && Lower(f.family) == Lower(faces_[regular].family)) return f.id;
        return -1;
    };
    // Registers the first candidate file that exists, known folders before the walk.
    auto lookFor = [&](const std::vector<std::string>& files, auto&& found) {
        // Registering a file does not end the search; only found() does, since the file may fail
        // to open or hold another family.
        for (const auto& name : files)
            for (const auto& d : knownDirs) {
                std::error_code ec;
                const fs::path p = fs::path(d) / name;
                if (!fs::is_regular_file(p, ec)) continue;
                RegisterFile(p.string(), false, &roleFamilies);
                if (found()) return;
            }
        // Reached only when the known folders did not satisfy found(), which often spares the full
        // folder walk that SystemFiles does on first use.
        for (const auto& name : files)
            for (const auto& p : SystemFiles(name)) {
                RegisterFile(p, false, &roleFamilies);
                if (found()) return;
            }
    };

    roles_.fill(-1);
    std::vector<std::pair<FontRole, std::string>> missing;
    for (const auto& recipe : RoleRecipes()) {
        int id = findRegular(recipe);
        // The lambda stores its result in id, so after the search id is either the new face or
        // still -1. Override fonts that already fill the role skip the search.
        if (id < 0 && search.systemFonts) lookFor(recipe.files, [&] { return (id = findRegular(recipe)) >= 0; });
        roles_[static_cast<size_t>(recipe.role)] = id;
        if (id < 0) {
            missing.emplace_back(recipe.role, fmt::format("{} (looked for {} in {})", recipe.families.front(),
                                                        Join(recipe.files, ", "),
                                                        searched_.empty() ? "no folder" : Join(searched_, ", ")));
            continue;
        }
        // A missing bold face is not reported as missing, because Instance can embolden the
        // regular one.
        if (findBold(id) < 0 && search.systemFonts) lookFor(recipe.boldFiles, [&] { return findBold(id) >= 0; });
    }
    LinkBoldFaces();

    // Line proportions come from the Latin face so every language shares one baseline grid.
    int ref = RoleFace(FontRole::Latin);
    // Without a Latin face the first registered one sets the proportions.
    if (ref < 0 && !faces_.empty()) ref = 0;
    if (ref >= 0) {
        // Opened at 1000 px so that rounding to whole pixels hardly affects the ratios. If the
        // height were 1250 and the ascent 1000, both ratios would be 0.8, and a 50 px line would
        // call for a 40 px font. If no face opens, the ratios keep their earlier values.
        if (TTF_Font* big = OpenFace(faces_[ref].file, 1000, faces_[ref].index)) {
            const int h = TTF_FontHeight(big);
            if (h > 0) {
                emPerLine_ = 1000.0f / static_cast<float>(h);
                ascentPerLine_ = static_cast<float>(TTF_FontAscent(big)) / static_cast<float>(h);
            }
            TTF_CloseFont(big);
        }
    }
    return missing;
}

// Tells whether a face has a glyph for c, using the probe opened at registration. An id out of
// range, such as the -1 of an unfilled role, gives false.
bool FontLibrary::Provides(int face, char32_t c) const {
    if (face < 0 || face >= static_cast<int>(faces_.size()) || !faces_[face].probe) return false;
    return TTF_GlyphIsProvided32(faces_[face].probe, static_cast<Uint32>(c)) != 0;
}

// Returns a font ready to draw at this size, outline and weight, or null for a bad id or a failed
// open. The cache owns the instance, so callers must not delete it.
FontInstance* FontLibrary::Instance(int faceId, int px, int outline, bool bold) {
    if (faceId < 0 || faceId >= static_cast<int>(faces_.size())) return nullptr;
    int f = faceId;
    bool synthetic = false;
    // A real bold face is preferred; synthetic emboldening is used only when the family has none.
    // A face that is already bold is left as it is.
    if (bold && !faces_[f].bold) {
        if (faces_[f].boldFace >= 0)
            f = faces_[f].boldFace;
        else
            synthetic = true;
    }
    px = std::clamp(px, 1, 2048);
    outline = std::clamp(outline, 0, 256);
    // The key is built from the resolved face and the clamped sizes, so asking for bold through
    // the regular face or naming the bold face directly gives the same instance, as do 3000 px and
    // 2048 px.
    const std::string key = KeyBuilder().AddInt(f).AddInt(px).AddInt(outline).AddInt(synthetic).str();
    if (auto* found = instances_.Find(key)) return found->get();

    const Face& face = faces_[f];
    TTF_Font* font = OpenFace(face.file, px, face.index);
    if (!font) {
        Debug::LogError(fmt::format("Text: cannot open {} face {} at {} px: {}", face.file, face.index, px, TTF_GetError()));
        return nullptr;
    }
    TTF_SetFontHinting(font, TTF_HINTING_LIGHT);
    TTF_SetFontKerning(font, 1);
    if (synthetic) TTF_SetFontStyle(font, TTF_STYLE_BOLD);
    if (outline > 0) TTF_SetFontOutline(font, outline);
    auto inst = std::make_unique<FontInstance>();
    inst->font = font;
    inst->face = f;
    inst->px = px;
    inst->outline = outline;
    inst->syntheticBold = synthetic;
    int w = 0, h = 0;
    TTF_SizeUTF8(font, " ", &w, &h);
    // SDL_ttf widens an outlined string by the outline on every side and keeps advances.
    inst->space = w - 2 * outline;
    inst->surfaceHeight = h;
    inst->baseline = TTF_FontAscent(font) - outline;
    // Whatever part of the nominal surface lies below the baseline: with a height of 40 and a
    // baseline of 30, it is 10. Render compares glyph depths against it.
    inst->descent = h - inst->baseline;
    return instances_.Put(key, std::move(inst), 1).get();
}

namespace {

// Script and direction stay set on the font, and one instance serves runs of many kinds, so they
// are set again before each measurement or drawing.
void SetShaping(TTF_Font* font, const char* script, bool rtl) {
    TTF_SetFontScriptName(font, script);
    TTF_SetFontDirection(font, rtl ? TTF_DIRECTION_RTL : TTF_DIRECTION_LTR);
}

// Spaces on both sides fix where the run starts in SDL_ttf's surface: without them a glyph
// reaching left of its pen (a "j") would shift the whole run by an amount we cannot see.
std::string Padded(std::string_view utf8) {
    std::string s;
    s.reserve(utf8.size() + 2);
    s += ' ';
    s.append(utf8);
    s += ' ';
    return s;
}

}  // namespace

// Width the pen moves over the run, without padding or outline. With a space of 8, an outline of 2
// and text of 100, SDL_ttf reports 120, and 120 - 16 - 4 gives 100. Both padding spaces are
// equally wide, so the sum holds for either direction. Empty text and failed measurements give 0.
int FontLibrary::Advance(FontInstance& inst, const char* script, bool rtl, std::string_view utf8) {
    if (utf8.empty()) return 0;
    SetShaping(inst.font, script, rtl);
    int w = 0, h = 0;
    if (TTF_SizeUTF8(inst.font, Padded(utf8).c_str(), &w, &h) != 0) return 0;
    return std::max(0, w - 2 * inst.space - 2 * inst.outline);
}

// Draws the run in white and keeps only the alpha, cropped to its ink, so colour can be applied
// later. left and top place the crop relative to the pen start and the baseline. A failed drawing
// returns an empty bitmap.
RunBitmap FontLibrary::Render(FontInstance& inst, const char* script, bool rtl, std::string_view utf8) {
    RunBitmap out;
    if (utf8.empty()) return out;
    SetShaping(inst.font, script, rtl);
    const std::string padded = Padded(utf8);
    SDL_Surface* surf = TTF_RenderUTF8_Blended(inst.font, padded.c_str(), SDL_Color{255, 255, 255, 255});
    if (!surf) return out;
    // The pixel reader below expects 32-bit pixels with alpha in the top byte. The old surface is
    // freed before the conversion result is checked, so a failure leaks nothing.
    if (surf->format->format != SDL_PIXELFORMAT_ARGB8888) {
        SDL_Surface* conv = SDL_ConvertSurfaceFormat(surf, SDL_PIXELFORMAT_ARGB8888, 0);
        SDL_FreeSurface(surf);
        surf = conv;
        if (!surf) return out;
    }
    out.advance = std::max(0, surf->w - 2 * inst.space - 2 * inst.outline);
    // The text starts after the left outline margin and the leading space. With 2 and 8 that is x
    // = 10, so ink beginning at x = 8 gets left = -2.
    const int penX = inst.space + inst.outline;
    int baseline = inst.baseline;
    if (surf->h > inst.surfaceHeight) {
        // Marks stacked past the font's box grow the surface at the top and/or bottom and move
        // the baseline down by the top part. The nominal glyph boxes tell how much went below.
        int below = 0;
        int32_t i = 0;
        const int32_t n = static_cast<int32_t>(utf8.size());
        while (i < n) {
            UChar32 c;
            // U8_NEXT advances i even on malformed bytes and then sets c negative, so the loop
            // ends and such bytes are skipped.
            U8_NEXT(reinterpret_cast<const uint8_t*>(utf8.data()), i, n, c);
            int minx, maxx, miny, maxy, adv;
            if (c >= 0 && TTF_GlyphMetrics32(inst.font, static_cast<Uint32>(c), &minx, &maxx, &miny, &maxy, &adv) == 0)
                below = std::max(below, -miny - inst.descent);
        }
        const int grown = surf->h - inst.surfaceHeight;
        // Growth not explained by depth is taken to be at the top. If a surface grew from 40 to 46
        // and a glyph reaches 13 below the baseline with a descent of 10, then 3 pixels went below
        // and the baseline moves down by 3. The clamp keeps the shift between 0 and the growth.
        baseline += std::max(0, grown - std::clamp(below, 0, grown));
    }

    const auto* pixels = static_cast<const uint8_t*>(surf->pixels);
    auto alphaAt = [&](int x, int y) {
        // Rows are found through pitch, because a surface row may be longer than its visible
        // pixels.
        const uint32_t p = reinterpret_cast<const uint32_t*>(pixels + static_cast<size_t>(y) * surf->pitch)[x];
        return static_cast<uint8_t>(p >> 24);
    };
    // The box starts inverted, so the first inked pixel sets all four sides, and x1 still at -1
    // means there was no ink.
    int x0 = surf->w, y0 = surf->h, x1 = -1, y1 = -1;
    for (int y = 0; y < surf->h; ++y)
        for (int x = 0; x < surf->w; ++x)
            if (alphaAt(x, y)) {
                x0 = std::min(x0, x);
                x1 = std::max(x1, x);
                y0 = std::min(y0, y);
                y1 = std::max(y1, y);
            }
    // A run without ink, such as one of spaces only, skips the crop but still returns its advance.
    if (x1 >= 0) {
        out.width = x1 - x0 + 1;
        out.height = y1 - y0 + 1;
        out.left = x0 - penX;
        out.top = y0 - baseline;
        out.alpha.resize(static_cast<size_t>(out.width) * out.height);
        for (int y = 0; y < out.height; ++y)
            for (int x = 0; x < out.width; ++x)
                out.alpha[static_cast<size_t>(y) * out.width + x] = alphaAt(x0 + x, y0 + y);
    }
    SDL_FreeSurface(surf);
    return out;
}

}  // namespace tw::text
