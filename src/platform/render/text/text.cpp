/*
 * Turns UTF-8 text plus a style into a measured layout and an RGBA image, with a cache at each
 * stage so repeated labels cost a lookup. Rendering looks for a finished image first, then for a
 * layout, then for the coverage bitmap of each shaped piece, and composes shadow, outline and fill
 * from those bitmaps. The public methods take the mutex and the Impl methods expect it to be held
 * already, since it is not recursive. Measuring or rendering before Init runs Init with default
 * options, while the font queries return empty lists until then.
 */
#include "platform/render/text/text.h"

#include <algorithm>
#include <cmath>
#include <memory>
#include <mutex>
#include <set>

#include "platform/base/log.h"
#include "platform/content/content.h"
#include "platform/render/text/lru_cache.h"
#include "platform/render/text/detail/text_fonts.h"
#include "platform/render/text/detail/text_layout.h"

namespace tw {

using text::KeyBuilder;
using text::LruCache;

// Everything that lives between Init and Shutdown. Deleting it drops fonts, caches, counters and
// the record of warnings together.
struct TextSystem::Impl {
    std::mutex mutex;
    text::FontLibrary fonts;
    // Keeps a reference to fonts, so it must stay declared after it: members are built in order
    // and destroyed in reverse.
    text::Typesetter typesetter{fonts};
    LruCache<int> advances{1u << 15};  // entries
    // Budgeted in bytes, as is images; both start at zero and Init sets the real budget. Values
    // are shared pointers, so a bitmap in use survives its eviction.
    LruCache<std::shared_ptr<const text::RunBitmap>> runs;
    LruCache<std::shared_ptr<const text::Laid>> layouts{2048};  // entries
    // An image with its matching layout, cached together because Compose sets the layout's origin
    // from the ink it found.
    struct Finished {
        Image image;
        TextLayout layout;
    };
    LruCache<std::shared_ptr<const Finished>> images;
    CacheStats stats;
    std::set<std::string> warnedFamilies;

    int Advance(const text::ShapeRequest& s);
    std::shared_ptr<const text::RunBitmap> Run(const text::Piece& piece, int outline);
    std::shared_ptr<const text::Laid> Lay(std::string_view utf8, const TextStyle& style);
    TextLayout Public(const text::Laid& laid) const;
    Finished Compose(const text::Laid& laid, const TextStyle& style);
};

namespace {

// Holds the style fields that decide where glyphs go. Colours, outline and shadow are left out, so
// recolouring a label reuses its layout. A new style field that affects layout must be added here,
// or stale layouts would be returned.
std::string LayoutKey(std::string_view utf8, const TextStyle& s) {
    return KeyBuilder()
        .Add(utf8)
        .Add(s.language)
        .Add(s.font)
        .AddFloat(s.size)
        .AddFloat(s.maxWidth)
        .AddFloat(s.lineSpacing)
        .AddInt(s.bold)
        .AddInt(static_cast<int>(s.align))
        .str();
}

KeyBuilder& AddColor(KeyBuilder& k, const Color& c) { return k.AddFloat(c.r).AddFloat(c.g).AddFloat(c.b).AddFloat(c.a); }

// Rounds the outline to whole pixels. The negated test also turns NaN away, and a positive width
// gives at least one pixel: 0.3 rounds to 0 and is raised to 1, 2.5 becomes 3.
int OutlinePixels(const TextStyle& s) {
    if (!(s.outlineWidth > 0.0f) || !std::isfinite(s.outlineWidth)) return 0;
    return std::clamp(static_cast<int>(std::lround(s.outlineWidth)), 1, 64);
}

// Rounds an offset to whole pixels, either sign; 0.4 becomes 0, and a shadow with both offsets 0
// is not drawn.
int ShadowPixels(float v) { return std::isfinite(v) ? std::clamp(static_cast<int>(std::lround(v)), -512, 512) : 0; }

float Clamp01(float v) { return std::isfinite(v) ? std::clamp(v, 0.0f, 1.0f) : 0.0f; }

// The current content's font folder, or the one under the compiled-in data directory when no
// content is loaded. Existence is not checked here; Init does that.
std::vector<std::filesystem::path> DefaultOverrideFolders() {
    if (Content* c = Content::Current()) return {c->dataDir() / "fonts"};
    return {std::filesystem::path(TW_DEFAULT_DATA_DIR) / "fonts"};
}

}  // namespace

// Width of one shaped run, measured with outline 0 so that adding an outline never moves glyphs.
// The layout code calls this back through the lambda in Lay.
int TextSystem::Impl::Advance(const text::ShapeRequest& s) {
    const std::string key =
        KeyBuilder().AddInt(s.face).AddInt(s.px).AddInt(s.bold).Add(s.script).AddInt(s.rtl).Add(s.text).str();
    if (const int* found = advances.Find(key)) return *found;
    text::FontInstance* inst = fonts.Instance(s.face, s.px, 0, s.bold);
    // Without a font instance the width is 0, and that answer is cached as well.
    const int a = inst ? fonts.Advance(*inst, s.script, s.rtl, s.text) : 0;
    advances.Put(key, a, 1);
    return a;
}

// Coverage bitmap of one piece at one outline width. The outline is part of the key because
// Compose asks for the same piece both with and without it.
std::shared_ptr<const text::RunBitmap> TextSystem::Impl::Run(const text::Piece& piece, int outline) {
    const std::string key = KeyBuilder()
                                .AddInt(piece.face)
                                .AddInt(piece.px)
                                .AddInt(piece.bold)
                                .AddInt(outline)
                                .Add(piece.script.data())
                                .AddInt(piece.rtl)
                                .Add(piece.text)
                                .str();
    if (auto* found = runs.Find(key)) {
        ++stats.runHits;
        return *found;
    }
    ++stats.runMisses;
    // Stays empty when no font instance opens; its width of 0 makes Compose skip it.
    auto bmp = std::make_shared<text::RunBitmap>();
    if (text::FontInstance* inst = fonts.Instance(piece.face, piece.px, outline, piece.bold))
        *bmp = fonts.Render(*inst, piece.script.data(), piece.rtl, piece.text);
    // Worked out before the call, because bmp may already have been moved from while the arguments
    // are evaluated.
    const size_t cost = bmp->bytes() + key.size();
    return runs.Put(key, std::move(bmp), cost);
}

std::shared_ptr<const text::Laid> TextSystem::Impl::Lay(std::string_view utf8, const TextStyle& style) {
    const std::string key = LayoutKey(utf8, style);
    if (auto* found = layouts.Find(key)) {
        ++stats.layoutHits;
        return *found;
    }
    ++stats.layoutMisses;
    // The insert comes last so that only families not found are recorded, which limits the warning
    // to one per name until the next Init.
    if (!style.font.empty() && fonts.FindFamily(style.font) < 0 && warnedFamilies.insert(style.font).second)
        Debug::LogWarning(fmt::format("Text: no font family \"{}\"; using the language's own", style.font));
    auto laid = std::make_shared<const text::Laid>(
        typesetter.LayOut(utf8, style, [this](const text::ShapeRequest& s) { return Advance(s); }));
    return layouts.Put(key, std::move(laid), 1);
}

// Copies the internal layout into the caller's form, integers becoming floats. The origin is not
// set here; only Compose knows it.
TextLayout TextSystem::Impl::Public(const text::Laid& laid) const {
    TextLayout out;
    out.width = static_cast<float>(laid.width);
    out.height = laid.height;
    out.missingGlyphs = laid.missing;
    for (const auto& l : laid.lines) {
        TextLayout::Line line;
        line.begin = l.byteBegin;
        line.end = l.byteEnd;
        line.width = static_cast<float>(l.width);
        line.rightToLeft = l.rtl;
        line.x = static_cast<float>(l.x);
        line.top = l.top;
        line.baseline = static_cast<float>(l.baseline);
        for (const auto& p : l.pieces) {
            TextLayout::Run run;
            run.begin = p.byteBegin;
            run.end = p.byteEnd;
            // Pieces are placed from their line's left edge, runs from the layout's: a piece at 12
            // in a line at 40 gives 52.
            run.x = static_cast<float>(l.x + p.x);
            run.width = static_cast<float>(p.advance);
            run.rightToLeft = p.rtl;
            // The face lookup does not check its index, so each piece must carry the id of a
            // registered face.
            run.font = fonts.face(p.face).family;
            line.runs.push_back(std::move(run));
        }
        out.lines.push_back(std::move(line));
    }
    return out;
}

// Paints a layout in three steps: place the bitmaps and size the image, merge them into one
// coverage plane per layer, then colour and blend the planes pixel by pixel.
TextSystem::Impl::Finished TextSystem::Impl::Compose(const text::Laid& laid, const TextStyle& style) {
    Finished done;
    done.layout = Public(laid);

    struct Placed {
        // Shared ownership matters: a later Run call may push this bitmap out of the cache before
        // it is painted.
        std::shared_ptr<const text::RunBitmap> bmp;
        int x, y;
    };
    const int outline = OutlinePixels(style);
    const int sx = ShadowPixels(style.shadowOffset.x), sy = ShadowPixels(style.shadowOffset.y);
    const bool shadow = (sx != 0 || sy != 0) && style.shadowColor.a > 0.0f;
    std::vector<Placed> fills, outlines;
    for (const auto& line : laid.lines)
        for (const auto& piece : line.pieces) {
            if (piece.text.empty()) continue;
            const int penX = line.x + piece.x;
            auto f = Run(piece, 0);
            if (f->width > 0) fills.push_back({f, penX + f->left, line.baseline + f->top});
            if (outline > 0) {
                auto o = Run(piece, outline);
                if (o->width > 0) outlines.push_back({o, penX + o->left, line.baseline + o->top});
            }
        }

    // The layout box, grown to whatever ink falls outside it.
    int x0 = 0, y0 = 0;
    int x1 = laid.width, y1 = static_cast<int>(std::ceil(laid.height));
    // Widens the box to hold a bitmap moved by (dx, dy). The painting loops do no clipping and
    // rely on this having covered each placed bitmap.
    auto grow = [&](const Placed& p, int dx, int dy) {
        x0 = std::min(x0, p.x + dx);
        y0 = std::min(y0, p.y + dy);
        x1 = std::max(x1, p.x + dx + p.bmp->width);
        y1 = std::max(y1, p.y + dy + p.bmp->height);
    };
    for (const auto* list : {&fills, &outlines})
        for (const auto& p : *list) {
            grow(p, 0, 0);
            if (shadow) grow(p, sx, sy);
        }
    const int w = x1 - x0, h = y1 - y0;
    // Where the layout's (0, 0) lies in the image. Ink starting 2 pixels left of the box gives x0
    // = -2 and an origin x of 2. Set before the early return so blank text has it too.
    done.layout.origin = Vector2{static_cast<float>(-x0), static_cast<float>(-y0)};
    if (w <= 0 || h <= 0 || (fills.empty() && outlines.empty())) {
        if (w > 0 && h > 0) done.image = Image(w, h);  // blank lines still take their room
        return done;
    }

    const size_t count = static_cast<size_t>(w) * h;
    // Merges a list of bitmaps into one plane the size of the image, subtracting x0 and y0 to go
    // from layout to image coordinates.
    auto paint = [&](const std::vector<Placed>& list, std::vector<uint8_t>& plane) {
        plane.assign(count, 0);
        for (const auto& p : list) {
            const auto& b = *p.bmp;
            for (int y = 0; y < b.height; ++y) {
                uint8_t* dst = &plane[static_cast<size_t>(p.y - y0 + y) * w + (p.x - x0)];
                const uint8_t* src = &b.alpha[static_cast<size_t>(y) * b.width];
                for (int x = 0; x < b.width; ++x) {
                    // Overlapping runs join like one shape instead of darkening where they meet.
                    const int d = dst[x], s = src[x];
                    // Computes d + s - d*s/255, with the division rounded in integers. Two
                    // coverages of 128 give 128 + 128 - 64 = 192, and 255 with anything stays 255,
                    // so the result fits a byte.
                    const int t = d * s + 128;
                    dst[x] = static_cast<uint8_t>(d + s - ((t + (t >> 8)) >> 8));
                }
            }
        }
    };
    std::vector<uint8_t> fillCov, outlineCov;
    paint(fills, fillCov);
    if (outline > 0) paint(outlines, outlineCov);

    // The shadow is the union of fill and outline, moved by its offset.
    std::vector<uint8_t> shadowCov;
    if (shadow) {
        shadowCov.assign(count, 0);
        // Limits the rows to those whose source row y - sy is inside the plane: sy = 3 starts at
        // row 3, sy = -3 stops 3 rows before the end. Columns work the same way with sx.
        for (int y = std::max(0, sy); y < std::min(h, h + sy); ++y) {
            const size_t row = static_cast<size_t>(y) * w, from = static_cast<size_t>(y - sy) * w;
            for (int x = std::max(0, sx); x < std::min(w, w + sx); ++x) {
                // outlineCov is empty when there is no outline, so it may only be read behind this
                // test.
                const int a = fillCov[from + x - sx], b = outline > 0 ? outlineCov[from + x - sx] : 0;
                const int t = a * b + 128;
                shadowCov[row + x] = static_cast<uint8_t>(a + b - ((t + (t >> 8)) >> 8));
            }
        }
    }

    // Shadow, then outline, then fill, each over what lies beneath (premultiplied), without
    // branches: most of a label's pixels carry some ink once it has an outline and a shadow.
    struct Layer {
        // Colour runs 0..255, but alpha is divided by 255 in advance, so alpha times a coverage
        // byte gives an opacity of 0..1.
        float r, g, b, a;
    };
    auto layer = [](const Color& c) {
        return Layer{Clamp01(c.r) * 255.0f, Clamp01(c.g) * 255.0f, Clamp01(c.b) * 255.0f, Clamp01(c.a) / 255.0f};
    };
    const Layer fl = layer(style.color), ol = layer(style.outlineColor), sl = layer(style.shadowColor);
    done.image = Image(w, h);
    uint8_t* out = done.image.rgba.data();
    const uint8_t* fc = fillCov.data();
    const uint8_t* oc = outline > 0 ? outlineCov.data() : nullptr;
    const uint8_t* sc = shadow ? shadowCov.data() : nullptr;
    // Writes a pixel made of a single layer: its plain colour, with coverage times opacity as
    // alpha. An opaque colour at coverage 128 gives alpha 128.
    auto put = [](uint8_t* p, const Layer& l, int cov) {
        p[0] = static_cast<uint8_t>(l.r + 0.5f);
        p[1] = static_cast<uint8_t>(l.g + 0.5f);
        p[2] = static_cast<uint8_t>(l.b + 0.5f);
        p[3] = static_cast<uint8_t>(std::min(255.0f, l.a * static_cast<float>(cov) * 255.0f + 0.5f));
    };
    const bool opaqueFill = fl.a * 255.0f > 254.5f;
    for (size_t i = 0; i < count; ++i) {
        const int f = fc[i], o = oc ? oc[i] : 0, s = sc ? sc[i] : 0;
        if ((f | o | s) == 0) continue;
        uint8_t* p = out + i * 4;
        // One layer decides most pixels: inside the fill, or where only one layer has ink.
        if ((f == 255 && opaqueFill) || (o | s) == 0) {
            put(p, fl, f);
            continue;
        }
        if ((f | s) == 0) {
            put(p, ol, o);
            continue;
        }
        if ((f | o) == 0) {
            put(p, sl, s);
            continue;
        }
        const float sa = sl.a * static_cast<float>(s), oa = ol.a * static_cast<float>(o), fa = fl.a * static_cast<float>(f);
        // R, G and B are premultiplied by opacity from here until the division below. White fill
        // at coverage 128 over a solid black outline gives R = 255 * 0.502, about 128, with A = 1.
        float A = sa, R = sl.r * sa, G = sl.g * sa, B = sl.b * sa;
        A = oa + A * (1 - oa), R = ol.r * oa + R * (1 - oa), G = ol.g * oa + G * (1 - oa), B = ol.b * oa + B * (1 - oa);
        A = fa + A * (1 - fa), R = fl.r * fa + R * (1 - fa), G = fl.g * fa + G * (1 - fa), B = fl.b * fa + B * (1 - fa);
        // Ink may be present while its colours are fully transparent; leaving here avoids dividing
        // by zero.
        if (A <= 0.0f) continue;
        // Undoes the premultiplication, as the image stores straight alpha just like the
        // single-layer pixels.
        const float inv = 1.0f / A;
        p[0] = static_cast<uint8_t>(std::min(255.0f, R * inv + 0.5f));
        p[1] = static_cast<uint8_t>(std::min(255.0f, G * inv + 0.5f));
        p[2] = static_cast<uint8_t>(std::min(255.0f, B * inv + 0.5f));
        p[3] = static_cast<uint8_t>(std::min(255.0f, A * 255.0f + 0.5f));
    }
    return done;
}

// --- public -----------------------------------------------------------------------------------

TextSystem& TextSystem::Get() {
    static TextSystem system;
    return system;
}

bool TextSystem::Init(std::string* error) { return Init(Options{}, error); }

// Starts afresh: earlier fonts and caches are dropped first. A false result reports problems but
// keeps the new state, so text can still be drawn with whatever faces were found.
bool TextSystem::Init(const Options& options, std::string* error) {
    Shutdown();
    impl_ = new Impl;
    std::lock_guard lock(impl_->mutex);
    impl_->runs.SetBudget(options.runCacheBytes);
    impl_->images.SetBudget(options.imageCacheBytes);

    text::FontSearch search;
    if (options.fontFolders.empty()) {
        for (const auto& f : DefaultOverrideFolders()) {
            std::error_code ec;
            // A missing default folder is skipped quietly, whereas folders given by the caller are
            // passed on unchecked.
            if (std::filesystem::is_directory(f, ec)) search.overrideFolders.push_back(f.string());
        }
    } else {
        search.overrideFolders = options.fontFolders;
    }
    search.systemFonts = options.systemFonts;
    search.systemRoots = options.systemFolders;
    const auto missingRoles = impl_->fonts.Open(search);

    std::vector<std::string> problems;
    std::vector<std::string> wanted = options.languages;
    if (wanted.empty()) wanted = Languages();
    // Groups languages by the role they lack, so languages sharing a role end up in one message.
    // Roles that no wanted language uses are not reported.
    std::vector<std::pair<text::FontRole, std::vector<std::string>>> missing;  // role -> languages
    for (const auto& code : wanted) {
        const text::LanguageInfo* lang = text::FindLanguage(code);
        if (!lang) {
            problems.push_back(fmt::format("unknown language \"{}\"", code));
            continue;
        }
        for (const auto& [role, looked] : missingRoles) {
            if (role != lang->role) continue;
            auto it = std::find_if(missing.begin(), missing.end(), [&](const auto& m) { return m.first == role; });
            if (it == missing.end()) it = missing.insert(missing.end(), {role, {}});
            it->second.push_back(fmt::format("{} ({})", lang->name, lang->code));
        }
    }
    for (const auto& [role, langs] : missing) {
        std::string names;
        for (const auto& l : langs) names += (names.empty() ? "" : ", ") + l;
        for (const auto& [r, looked] : missingRoles)
            if (r == role) problems.push_back(fmt::format("no font for {}: {}", names, looked));
    }
    if (impl_->fonts.empty()) problems.push_back("no font could be opened at all");
    if (problems.empty()) return true;
    std::string message = "Text: ";
    for (size_t i = 0; i < problems.size(); ++i) message += (i ? "; " : "") + problems[i];
    Debug::LogError(message);
    if (error) *error = message;
    return false;
}

bool TextSystem::ready() const { return impl_ && !impl_->fonts.empty(); }

TextLayout TextSystem::Measure(std::string_view utf8, const TextStyle& style) {
    // Must come before the lock: the mutex lives inside impl_, and Init locks it itself.
    if (!impl_) Init();
    std::lock_guard lock(impl_->mutex);
    return impl_->Public(*impl_->Lay(utf8, style));
}

// Returns a copy, so the caller may change the image without touching the cached one.
Image TextSystem::Render(std::string_view utf8, const TextStyle& style, TextLayout* layout) {
    if (!impl_) Init();
    std::lock_guard lock(impl_->mutex);
    KeyBuilder k;
    k.Add(LayoutKey(utf8, style));
    AddColor(k, style.color);
    AddColor(k, style.outlineColor);
    AddColor(k, style.shadowColor);
    // Keyed by rounded pixels, so outline widths of 1.6 and 2.2 both become 2 and share an image.
    k.AddInt(OutlinePixels(style)).AddInt(ShadowPixels(style.shadowOffset.x)).AddInt(ShadowPixels(style.shadowOffset.y));
    const std::string key = k.str();
    std::shared_ptr<const Impl::Finished> done;
    if (auto* found = impl_->images.Find(key)) {
        ++impl_->stats.imageHits;
        done = *found;
    } else {
        ++impl_->stats.imageMisses;
        auto laid = impl_->Lay(utf8, style);
        auto made = std::make_shared<const Impl::Finished>(impl_->Compose(*laid, style));
        // The budget counts pixels, key and the fixed part of the entry, not the layout's line
        // lists.
        const size_t cost = made->image.rgba.size() + key.size() + sizeof(Impl::Finished);
        done = impl_->images.Put(key, made, cost);
    }
    if (layout) *layout = done->layout;
    return done->image;
}

// The file of the language's main face, then that of its bold face if there is one; empty when its
// role has no face.
std::vector<std::string> TextSystem::FontFilesFor(std::string_view language) {
    std::vector<std::string> files;
    if (!impl_) return files;
    std::lock_guard lock(impl_->mutex);
    const int id = impl_->fonts.RoleFace(text::LanguageOrDefault(language).role);
    if (id < 0) return files;
    const text::Face& face = impl_->fonts.face(id);
    files.push_back(face.file);
    if (face.boldFace >= 0) files.push_back(impl_->fonts.face(face.boldFace).file);
    return files;
}

std::vector<FontFaceInfo> TextSystem::FacesFor(std::string_view language) {
    std::vector<FontFaceInfo> out;
    if (!impl_) return out;
    std::lock_guard lock(impl_->mutex);
    // Lists the faces tried for the language in order, with -1 meaning no preferred face.
    for (int id : impl_->typesetter.FaceChain(language, -1)) {
        const text::Face& f = impl_->fonts.face(id);
        out.push_back({f.file, f.index, f.family, f.bold});
    }
    return out;
}

// Family names without repeats, in the order their faces were registered.
std::vector<std::string> TextSystem::FontFamilies() {
    std::vector<std::string> out;
    if (!impl_) return out;
    std::lock_guard lock(impl_->mutex);
    for (const auto& f : impl_->fonts.faces())
        if (std::find(out.begin(), out.end(), f.family) == out.end()) out.push_back(f.family);
    return out;
}

const std::vector<std::string>& TextSystem::Languages() {
    // Built once on first use; the returned reference stays valid until the program ends.
    static const std::vector<std::string> codes = [] {
        std::vector<std::string> c;
        for (const auto& l : text::AllLanguages()) c.emplace_back(l.code);
        return c;
    }();
    return codes;
}

// False for unknown languages as well.
bool TextSystem::IsRightToLeft(std::string_view language) {
    const text::LanguageInfo* l = text::FindLanguage(language);
    return l && l->rightToLeft;
}

std::string TextSystem::LanguageName(std::string_view language) {
    const text::LanguageInfo* l = text::FindLanguage(language);
    // An unknown code is returned unchanged, so there is still something to show.
    return l ? std::string(l->name) : std::string(language);
}

TextSystem::CacheStats TextSystem::cacheStats() const {
    if (!impl_) return {};
    std::lock_guard lock(impl_->mutex);
    // Hit and miss counts accumulate in stats, while the byte sizes are read from the caches at
    // the moment of asking.
    CacheStats s = impl_->stats;
    s.imageBytes = impl_->images.cost();
    s.runBytes = impl_->runs.cost();
    return s;
}

// Empties the four result caches but keeps the fonts, the hit and miss counts and the families
// already warned about.
void TextSystem::ClearCaches() {
    if (!impl_) return;
    std::lock_guard lock(impl_->mutex);
    impl_->advances.Clear();
    impl_->runs.Clear();
    impl_->layouts.Clear();
    impl_->images.Clear();
}

// Frees the mutex along with the rest, so no other call may be running. It can be repeated, and a
// later Measure or Render starts again with default options, not those given before.
void TextSystem::Shutdown() {
    delete impl_;
    impl_ = nullptr;
}

}  // namespace tw
