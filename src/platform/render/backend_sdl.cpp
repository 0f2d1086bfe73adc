// The SDL backends: an offscreen software renderer and a window with the accelerated renderer.
#include <SDL.h>

#include <cstdlib>
#include <algorithm>
#include <unordered_map>
#include <vector>

#include "platform/base/log.h"
#include "platform/input/sdl_input.h"
#include "platform/render/backend.h"
#include "platform/render/texture.h"

namespace tw {
namespace {

// Draws batched 2D triangles through SDL, into an offscreen surface or a window; a third backend
// draws nothing. A frame runs BeginFrame, then Clear, SetClip and Draw, then ReadPixels if the
// pixels are wanted, then Present. Both SDL backends pass drawing to an SdlDrawer, which borrows
// their renderer and keeps textures made on it, so those textures must go before the renderer
// does. The factories start SDL video first and return null when it fails. Draw reinterprets the
// vertex array as SDL_Vertex without copying, which is why the two sizes are compared here.
static_assert(sizeof(DrawVertex) == sizeof(SDL_Vertex), "DrawVertex must match SDL_Vertex");

SDL_BlendMode ToSdl(BlendMode b) {
    switch (b) {
        case BlendMode::Additive: return SDL_BLENDMODE_ADD;
        case BlendMode::Opaque: return SDL_BLENDMODE_NONE;
        // Alpha lands here, as would a value without a case of its own.
        default: return SDL_BLENDMODE_BLEND;
    }
}

// Drawing shared by both SDL backends.
class SdlDrawer {
public:
    // Borrowed: the owning backend creates and destroys it, and must set it before any drawing
    // call.
    SDL_Renderer* renderer = nullptr;

    ~SdlDrawer() { DropTextures(); }

    // Has to run before SDL_DestroyRenderer, which frees the renderer's textures itself and would
    // leave dangling pointers in the map. The backends call it first in their destructors, so the
    // later call from ~SdlDrawer finds an empty map.
    void DropTextures() {
        for (auto& [id, e] : textures_)
            if (e.tex) SDL_DestroyTexture(e.tex);
        textures_.clear();
    }

    // Fills just the given rectangle, so one camera's clear leaves the rest of the frame alone.
    // The old clip is lifted first because it would cut the fill, and it stays lifted until the
    // next SetClip.
    void Clear(const PixelRect& a, Color c) {
        SDL_RenderSetClipRect(renderer, nullptr);
        SDL_SetRenderDrawBlendMode(renderer, SDL_BLENDMODE_NONE);
        // The colour's own alpha is ignored: with blending off, the fill writes opaque pixels.
        SDL_SetRenderDrawColor(renderer, ColorByte(c.r), ColorByte(c.g), ColorByte(c.b), 255);
        SDL_Rect r{a.x, a.y, a.width, a.height};
        SDL_RenderFillRect(renderer, &r);
    }

    void SetClip(const PixelRect& a) {
        SDL_Rect r{a.x, a.y, a.width, a.height};
        SDL_RenderSetClipRect(renderer, &r);
    }

    void Draw(const DrawList& list) {
        // Counts Draw calls, not presented frames; texture ages are measured in this unit.
        ++frame_;
        const SDL_Vertex* verts = reinterpret_cast<const SDL_Vertex*>(list.vertices.data());
        for (const DrawBatch& b : list.batches) {
            if (b.indexCount == 0) continue;
            const int* idx = list.indices.data() + b.firstIndex;
            // Null also when the texture's image is empty or its upload texture could not be made;
            // the batch is then drawn with its vertex colours alone.
            SDL_Texture* tex = b.texture ? TextureFor(*b.texture) : nullptr;
            SDL_BlendMode mode = ToSdl(b.blend);
            // Untextured triangles that are all opaque need no blending, which is much cheaper
            // in the software renderer.
            if (!tex && mode == SDL_BLENDMODE_BLEND) {
                bool opaque = true;
                // Stops at the first vertex that is not opaque. Colours are interpolated between
                // vertices, so alpha 255 at all of them means 255 across the triangles.
                for (uint32_t i = 0; i < b.indexCount && opaque; ++i) opaque = verts[idx[i]].color.a == 255;
                if (opaque) mode = SDL_BLENDMODE_NONE;
            }
            // A textured batch marked Opaque is still blended, so the texture's alpha keeps its
            // effect. For textured geometry SDL takes the blend mode from the texture, otherwise
            // from the renderer's draw state.
            if (tex) SDL_SetTextureBlendMode(tex, mode == SDL_BLENDMODE_NONE ? SDL_BLENDMODE_BLEND : mode);
            else SDL_SetRenderDrawBlendMode(renderer, mode);
            // Hand SDL only the vertices this batch uses (it looks at every vertex it is given).
            int lo = idx[0], hi = idx[0];
            for (uint32_t i = 1; i < b.indexCount; ++i) {
                lo = std::min(lo, idx[i]);
                hi = std::max(hi, idx[i]);
            }
            // A member rather than a local, so its storage is reused from batch to batch.
            rebased_.resize(b.indexCount);
            for (uint32_t i = 0; i < b.indexCount; ++i) rebased_[i] = idx[i] - lo;
            if (SDL_RenderGeometry(renderer, tex, verts + lo, hi - lo + 1, rebased_.data(),
                                   static_cast<int>(b.indexCount)) != 0 && !warned_) {
                // Logged once in the drawer's lifetime; a failure repeated for each batch would
                // flood the log.
                warned_ = true;
                Debug::LogError(std::string("renderer: drawing triangles failed: ") + SDL_GetError());
            }
        }
        // Forget textures no frame has used for a while.
        for (auto it = textures_.begin(); it != textures_.end();) {
            // A texture last used at count 100 survives count 700 and goes at 701. If it is needed
            // again, TextureFor uploads it anew. lastUsed never exceeds frame_, so the unsigned
            // subtraction cannot wrap.
            if (frame_ - it->second.lastUsed > 600) {
                if (it->second.tex) SDL_DestroyTexture(it->second.tex);
                it = textures_.erase(it);
            } else {
                ++it;
            }
        }
    }

private:
    struct Entry {
        SDL_Texture* tex = nullptr;
        uint32_t version = 0;
        uint64_t lastUsed = 0;
    };

    // Finds the SDL copy of a texture by id and uploads it again when the version has moved on.
    // The result belongs to the cache and must not be destroyed by the caller.
    SDL_Texture* TextureFor(const Texture& t) {
        Entry& e = textures_[t.id()];
        e.lastUsed = frame_;
        if (e.tex && e.version == t.version()) return e.tex;
        if (e.tex) SDL_DestroyTexture(e.tex);
        // Cleared before the early returns below, so a failed or empty upload leaves a null entry
        // instead of a freed pointer, and the next call tries again.
        e.tex = nullptr;
        const Image& img = t.image();
        if (img.empty()) return nullptr;
        // SDL reads this hint when a texture is created, so it must be set before the next line.
        SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, t.filter == Texture::Filter::Point ? "nearest" : "linear");
        e.tex = SDL_CreateTexture(renderer, SDL_PIXELFORMAT_RGBA32, SDL_TEXTUREACCESS_STATIC, img.width, img.height);
        if (!e.tex) {
            Debug::LogError(std::string("renderer: cannot make a texture: ") + SDL_GetError());
            return nullptr;
        }
        // The pitch is the bytes in one row: four per pixel with no padding, as Image stores them.
        SDL_UpdateTexture(e.tex, nullptr, img.rgba.data(), img.width * 4);
        e.version = t.version();
        return e.tex;
    }

    std::unordered_map<uint64_t, Entry> textures_;
    uint64_t frame_ = 0;
    bool warned_ = false;
    std::vector<int> rebased_;
};

// Copies the current render target into out, whose size must match that target. On failure out
// becomes an empty image.
bool ReadRenderer(SDL_Renderer* r, int w, int h, Image& out) {
    out = Image(w, h);
    if (SDL_RenderReadPixels(r, nullptr, SDL_PIXELFORMAT_RGBA32, out.rgba.data(), w * 4) != 0) {
        Debug::LogError(std::string("renderer: cannot read the frame back: ") + SDL_GetError());
        out = Image();
        return false;
    }
    // Alpha is the fourth byte of each pixel: offsets 3, 7, 11 and so on.
    for (size_t i = 3; i < out.rgba.size(); i += 4) out.rgba[i] = 255;  // frames are opaque
    return true;
}

class NullBackend final : public RenderBackend {
public:
    const char* name() const override { return "null"; }
    bool drawsEveryFrame() const override { return false; }
    bool BeginFrame(int, int) override { return false; }
    void Clear(const PixelRect&, Color) override {}
    void SetClip(const PixelRect&) override {}
    void Draw(const DrawList&) override {}
    // Empties out as well, so a caller never mistakes an earlier picture for this frame.
    bool ReadPixels(Image& out) override {
        out = Image();
        return false;
    }
    void Present() override {}
};

class SoftwareBackend final : public RenderBackend {
public:
    ~SoftwareBackend() override {
        drawer_.DropTextures();
        if (drawer_.renderer) SDL_DestroyRenderer(drawer_.renderer);
        if (surface_) SDL_FreeSurface(surface_);
    }
    const char* name() const override { return "software"; }
    bool drawsEveryFrame() const override { return false; }
    bool BeginFrame(int w, int h) override {
        if (w <= 0 || h <= 0) return false;
        // Same size as before: the surface, renderer and cached textures are all kept. A size
        // change rebuilds all three.
        if (surface_ && surface_->w == w && surface_->h == h) return true;
        // Tear down from the dependent inwards: textures belong to the renderer, and the renderer
        // draws into the surface.
        drawer_.DropTextures();
        if (drawer_.renderer) SDL_DestroyRenderer(drawer_.renderer);
        if (surface_) SDL_FreeSurface(surface_);
        // Prevents a dangling pointer if creating the surface fails and the function returns
        // early.
        drawer_.renderer = nullptr;
        surface_ = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_ARGB8888);
        if (!surface_) {
            Debug::LogError(std::string("renderer: cannot make an offscreen surface: ") + SDL_GetError());
            return false;
        }
        drawer_.renderer = SDL_CreateSoftwareRenderer(surface_);
        if (!drawer_.renderer) {
            Debug::LogError(std::string("renderer: cannot make the software renderer: ") + SDL_GetError());
            return false;
        }
        return true;
    }
    void Clear(const PixelRect& a, Color c) override { drawer_.Clear(a, c); }
    void SetClip(const PixelRect& a) override { drawer_.SetClip(a); }
    void Draw(const DrawList& list) override { drawer_.Draw(list); }
    bool ReadPixels(Image& out) override {
        // Before the first successful BeginFrame there is nothing to read, and out is left as it
        // was.
        if (!drawer_.renderer) return false;
        return ReadRenderer(drawer_.renderer, surface_->w, surface_->h, out);
    }
    void Present() override {}

private:
    SDL_Surface* surface_ = nullptr;
    SdlDrawer drawer_;
};

class SdlWindowBackend final : public WindowBackend {
public:
    // Takes over both the window and the renderer; the destructor destroys them.
    SdlWindowBackend(SDL_Window* w, SDL_Renderer* r) : window_(w) { drawer_.renderer = r; }
    ~SdlWindowBackend() override {
        drawer_.DropTextures();
        if (target_) SDL_DestroyTexture(target_);
        SDL_DestroyRenderer(drawer_.renderer);
        SDL_DestroyWindow(window_);
        // Closing the display connection also lets SDL release what it opened for it.
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
        // Shuts SDL down completely once no other subsystem, such as audio, is still running.
        if (SDL_WasInit(SDL_INIT_EVERYTHING) == 0) SDL_Quit();
    }
    const char* name() const override { return "window"; }
    bool drawsEveryFrame() const override { return true; }
    // A frame smaller than the window (the resolution reduction for slow machines) is drawn into
    // a texture of that size and stretched over the window when presented.
    bool BeginFrame(int w, int h) override {
        // False tells the caller to skip the frame; PollEvents clears the flag when the window is
        // restored.
        if (minimized_) return false;
        // With an output of 1920 by 1080, asking for 1280 by 720 draws into the texture, while
        // 1920 by 1080 or a size that is not positive draws straight to the window.
        const bool reduced = w > 0 && h > 0 && (w != width() || h != height());
        // The texture is kept from frame to frame and remade when the requested size changes or
        // the last attempt failed.
        if (reduced && (!target_ || w != targetW_ || h != targetH_)) {
            if (target_) SDL_DestroyTexture(target_);
            SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "linear");
            target_ = SDL_CreateTexture(drawer_.renderer, SDL_PIXELFORMAT_RGBA32, SDL_TEXTUREACCESS_TARGET, w, h);
            if (!target_) Debug::LogError(std::string("renderer: cannot draw at a reduced size: ") + SDL_GetError());
            targetW_ = w;
            targetH_ = h;
        }
        // Present, ReadPixels and PollEvents all follow this flag, so it records where drawing
        // really goes, not what was asked for.
        drawingReduced_ = reduced && target_;
        SDL_SetRenderTarget(drawer_.renderer, drawingReduced_ ? target_ : nullptr);
        return true;
    }
    void Clear(const PixelRect& a, Color c) override { drawer_.Clear(a, c); }
    void SetClip(const PixelRect& a) override { drawer_.SetClip(a); }
    void Draw(const DrawList& list) override { drawer_.Draw(list); }
    // Call it before Present, which switches the target back to the window and gives up the drawn
    // frame.
    bool ReadPixels(Image& out) override {
        return drawingReduced_ ? ReadRenderer(drawer_.renderer, targetW_, targetH_, out)
                               : ReadRenderer(drawer_.renderer, width(), height(), out);
    }
    void Present() override {
        if (drawingReduced_) {
            // The window must be the target again before the texture can be copied to it, and a
            // leftover clip would crop the copy. The null rectangles stretch the whole texture
            // over the whole output.
            SDL_SetRenderTarget(drawer_.renderer, nullptr);
            SDL_RenderSetClipRect(drawer_.renderer, nullptr);
            SDL_RenderCopy(drawer_.renderer, target_, nullptr, nullptr);
        }
        SDL_RenderPresent(drawer_.renderer);
        // The window opens hidden and appears with its first finished frame, never black.
        if (!shown_) {
            SDL_ShowWindow(window_);
            shown_ = true;
        }
    }
    // Output size in pixels, which can differ from the window size on high-density displays.
    int width() const override {
        int w = 0, h = 0;
        SDL_GetRendererOutputSize(drawer_.renderer, &w, &h);
        return w;
    }
    int height() const override {
        int w = 0, h = 0;
        SDL_GetRendererOutputSize(drawer_.renderer, &w, &h);
        return h;
    }
    std::string rendererName() const override {
        SDL_RendererInfo info{};
        SDL_GetRendererInfo(drawer_.renderer, &info);
        return info.name ? info.name : "?";
    }
    // Empties SDL's queue. Quit and window events become entries in out; the rest go to SdlInput,
    // with mouse positions matched to the frame being drawn.
    void PollEvents(std::vector<WindowEvent>& out) override {
        SDL_Event e;
        while (SDL_PollEvent(&e)) {
            if (e.type == SDL_QUIT) {
                out.push_back({WindowEvent::Kind::Quit});
                continue;
            }
            if (e.type == SDL_WINDOWEVENT) {
                switch (e.window.event) {
                    // SDL usually follows the closing of the last window with SDL_QUIT, so out can
                    // hold Quit twice.
                    case SDL_WINDOWEVENT_CLOSE: out.push_back({WindowEvent::Kind::Quit}); break;
                    case SDL_WINDOWEVENT_FOCUS_LOST: out.push_back({WindowEvent::Kind::FocusLost}); break;
                    case SDL_WINDOWEVENT_FOCUS_GAINED: out.push_back({WindowEvent::Kind::FocusGained}); break;
                    case SDL_WINDOWEVENT_MINIMIZED:
                        minimized_ = true;
                        out.push_back({WindowEvent::Kind::Minimized});
                        break;
                    case SDL_WINDOWEVENT_RESTORED:
                        // SDL also sends this event when a maximised window returns to normal
                        // size, which is not reported as Restored.
                        if (minimized_) out.push_back({WindowEvent::Kind::Restored});
                        minimized_ = false;
                        break;
                    case SDL_WINDOWEVENT_SIZE_CHANGED:
                        out.push_back({WindowEvent::Kind::Resized, width(), height()});
                        break;
                    default: break;
                }
                continue;
            }
            int w = 0, h = 0;
            // Mouse events use window units, so scaling starts from the window size and not from
            // the renderer's output size.
            SDL_GetWindowSize(window_, &w, &h);
            if (drawingReduced_ && w > 0 && h > 0) {
                // Pointer positions in the reduced frame's pixels.
                auto scaleX = [&](int x) { return static_cast<int>(static_cast<long long>(x) * targetW_ / w); };
                auto scaleY = [&](int y) { return static_cast<int>(static_cast<long long>(y) * targetH_ / h); };
                if (e.type == SDL_MOUSEBUTTONDOWN || e.type == SDL_MOUSEBUTTONUP) {
                    e.button.x = scaleX(e.button.x);
                    e.button.y = scaleY(e.button.y);
                } else if (e.type == SDL_MOUSEMOTION) {
                    e.motion.x = scaleX(e.motion.x);
                    e.motion.y = scaleY(e.motion.y);
                }
                // The size passed on must describe the same space as the scaled positions.
                w = targetW_;
                h = targetH_;
            }
            SdlInput::HandleEvent(&e, w, h);
        }
    }

private:
    SDL_Window* window_;
    SdlDrawer drawer_;
    bool minimized_ = false;
    bool shown_ = false;
    SDL_Texture* target_ = nullptr;  // the reduced frame, when one is drawn
    int targetW_ = 0, targetH_ = 0;
    bool drawingReduced_ = false;
};

// The first successful start decides the driver: once video runs, later calls return true whatever
// offscreen says. The hint has to come before the initialisation that reads it.
bool EnsureVideo(bool offscreen, std::string* error) {
    if (SDL_WasInit(SDL_INIT_VIDEO)) return true;
    if (offscreen) SDL_SetHint(SDL_HINT_VIDEODRIVER, "dummy");
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
        if (error) *error = std::string("SDL video does not start: ") + SDL_GetError();
        return false;
    }
    return true;
}

}  // namespace

std::unique_ptr<RenderBackend> CreateNullBackend() { return std::make_unique<NullBackend>(); }

// Null means video did not start. The surface and renderer are made later, by BeginFrame, when the
// size is known.
std::unique_ptr<RenderBackend> CreateSoftwareBackend(std::string* error) {
    if (!EnsureVideo(true, error)) return nullptr;
    return std::make_unique<SoftwareBackend>();
}

// An empty variable counts as unset, and either display variable is enough. The final check really
// starts SDL video and leaves it running when it succeeds. The reason is written only when why is
// given.
bool DisplayAvailable(std::string* why) {
    const char* x = std::getenv("DISPLAY");
    const char* wl = std::getenv("WAYLAND_DISPLAY");
    if ((!x || !*x) && (!wl || !*wl)) {
        if (why) *why = "neither DISPLAY nor WAYLAND_DISPLAY is set";
        return false;
    }
    const char* driver = std::getenv("SDL_VIDEODRIVER");
    if (driver && std::string(driver) == "dummy") {
        if (why) *why = "SDL_VIDEODRIVER is dummy";
        return false;
    }
    return EnsureVideo(false, why);
}

std::unique_ptr<WindowBackend> CreateWindowBackend(int width, int height, const std::string& title,
                                                   std::string* error) {
    if (!EnsureVideo(false, error)) return nullptr;
    SDL_Window* w = SDL_CreateWindow(title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, width, height,
                                     SDL_WINDOW_RESIZABLE | SDL_WINDOW_HIDDEN);
    if (!w) {
        if (error) *error = std::string("cannot open a window: ") + SDL_GetError();
        return nullptr;
    }
    // The accelerated renderer (OpenGL where there is one), synchronised with the display.
    SDL_SetHint(SDL_HINT_RENDER_DRIVER, "opengl");
    SDL_Renderer* r = SDL_CreateRenderer(w, -1, SDL_RENDERER_ACCELERATED | SDL_RENDERER_PRESENTVSYNC);
    // Renderers are tried from best to plainest: accelerated with vsync, then whatever SDL offers
    // with vsync, then software without asking for vsync.
    if (!r) {
        SDL_SetHint(SDL_HINT_RENDER_DRIVER, "");
        r = SDL_CreateRenderer(w, -1, SDL_RENDERER_PRESENTVSYNC);
    }
    if (!r) r = SDL_CreateRenderer(w, -1, SDL_RENDERER_SOFTWARE);
    if (!r) {
        if (error) *error = std::string("cannot make a renderer for the window: ") + SDL_GetError();
        // No backend owns the window yet, so it has to be destroyed here.
        SDL_DestroyWindow(w);
        return nullptr;
    }
    return std::make_unique<SdlWindowBackend>(w, r);
}

}  // namespace tw
