#pragma once
// The render system: in the scene's Render phase it draws every enabled camera of its scene, by
// depth, each with the drawables its culling mask takes, into the backend. Backends that only
// make pictures on request (software, null) draw only for Capture/Screenshot.
#include <memory>
#include <string>

#include "platform/render/backend.h"
#include "platform/render/draw_list.h"
#include "platform/render/image.h"
#include "platform/scene/scene.h"

namespace tw {

class Camera;
class Material;

// Drawn over the world in window pixels: right after each camera (things that camera shows) and
// once after every camera (camera is null). It sets its own clip rectangles.
class RenderOverlay {
public:
    virtual ~RenderOverlay() = default;
    virtual void DrawOverlay(RenderBackend& backend, Scene* scene, const Camera* camera, int width, int height) = 0;
};

class Renderer final : public SceneSystem {
public:
    explicit Renderer(std::unique_ptr<RenderBackend> backend = nullptr);
    ~Renderer() override;

    // The renderer of the current scene (the newest one made), or null.
    static Renderer* Get();

    void Attach(Scene& scene);  // adds itself to the scene's systems
    void Detach();              // leaves the scene (call before the scene goes)
    void Render() override;

    // Draws the scene now into the backend; false when nothing could be drawn.
    bool DrawFrame();
    // Draws the scene now and reads the frame back. Backends that cannot read back (null) are
    // swapped for the offscreen software renderer first.
    bool Capture(Image& out, std::string* error = nullptr);
    bool Screenshot(const std::string& path, std::string* error = nullptr);

    RenderBackend& backend() { return *backend_; }
    static void AddOverlay(RenderOverlay* overlay);
    static void RemoveOverlay(RenderOverlay* overlay);
    void SetBackend(std::unique_ptr<RenderBackend> backend);

    struct Stats {
        int frames = 0;
        int cameras = 0;
        int drawables = 0;
        size_t triangles = 0;
    };
    const Stats& stats() const { return stats_; }

    // Draws a sky material behind everything the camera shows (used by cameras clearing to
    // their sky and by the SkyBox drawable).
    static void DrawSky(DrawContext& ctx, const Material& sky);

private:
    void DrawCamera(Camera& camera, int width, int height);

    std::unique_ptr<RenderBackend> backend_;
    Scene* scene_ = nullptr;
    DrawList list_;
    Stats stats_;
    std::vector<class Drawable*> visible_;
    // Reused every frame, so drawing allocates nothing once the lists have grown.
    struct Item {
        class Drawable* d;
        int queue, layer, order;
        float depth;
        size_t seq;  // the registry's order, which ties keep
    };
    std::vector<Item> items_;
    std::vector<Camera*> cameras_;
    std::vector<class RenderOverlay*> overlays_;
};

}  // namespace tw
