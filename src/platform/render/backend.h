#pragma once
// Where frames go. One interface, three backends:
//   window    an SDL window with the accelerated renderer (OpenGL), presented at vsync
//   software  SDL's software renderer on an offscreen surface: the same bytes on every machine,
//             used for headless screenshots and tests
//   null      draws nothing (fast simulation)
// All take triangles in window pixels (DrawList) drawn with SDL_RenderGeometry.
#include <memory>
#include <string>
#include <vector>

#include "platform/base/color.h"
#include "platform/render/draw_list.h"
#include "platform/render/image.h"

namespace tw {

struct PixelRect {
    int x = 0, y = 0, width = 0, height = 0;  // origin top left
};

class RenderBackend {
public:
    virtual ~RenderBackend() = default;
    virtual const char* name() const = 0;
    // The window draws every frame; the others only when a picture is asked for.
    virtual bool drawsEveryFrame() const = 0;
    // Prepares a frame of this size in pixels; false when nothing can be drawn (minimised).
    virtual bool BeginFrame(int width, int height) = 0;
    virtual void Clear(const PixelRect& area, Color color) = 0;
    virtual void SetClip(const PixelRect& area) = 0;
    virtual void Draw(const DrawList& list) = 0;
    virtual bool ReadPixels(Image& out) = 0;
    virtual void Present() = 0;
};

std::unique_ptr<RenderBackend> CreateNullBackend();
// Offscreen: SDL's software renderer on a surface (video driver "dummy" unless one is running).
std::unique_ptr<RenderBackend> CreateSoftwareBackend(std::string* error = nullptr);

// What the window tells the app.
struct WindowEvent {
    enum class Kind { Quit, FocusLost, FocusGained, Minimized, Restored, Resized };
    Kind kind;
    int width = 0, height = 0;
};

class WindowBackend : public RenderBackend {
public:
    // Handles pending SDL events: input goes to the input layer, the rest comes back here.
    virtual void PollEvents(std::vector<WindowEvent>& out) = 0;
    virtual int width() const = 0;   // drawable size in pixels
    virtual int height() const = 0;
    virtual std::string rendererName() const = 0;
};

// True when a display can be opened: DISPLAY or WAYLAND_DISPLAY set and SDL video starts.
bool DisplayAvailable(std::string* why = nullptr);
std::unique_ptr<WindowBackend> CreateWindowBackend(int width, int height, const std::string& title,
                                                   std::string* error = nullptr);

}  // namespace tw
