/*
 * Draws a scene one frame at a time. The frame collects the active cameras in depth order, and
 * each camera clears its area, fills the shared draw list with its sky and its visible drawables
 * in sorted order, and passes that list to the backend. Overlays follow each camera and come once
 * more at the end. Render presents a finished frame, while Capture runs the same frame on request
 * and reads it back. The working lists are members reused by each camera, so cameras are drawn
 * strictly one after another.
 */
#include "platform/render/renderer.h"

#include <algorithm>
#include <cmath>

#include "platform/base/log.h"
#include "platform/input/input.h"
#include "platform/render/camera.h"
#include "platform/render/drawable.h"
#include "platform/render/skybox.h"
#include "platform/render/texture.h"
#include "platform/scene/game_object.h"
#include "platform/scene/transform.h"

namespace tw {
namespace {
Renderer* g_renderer = nullptr;
// Never destroyed: overlays that go away at exit still find it.
std::vector<RenderOverlay*>& Overlays() {
    // Built on first use, so AddOverlay works even when called from another file's static
    // initialiser.
    static auto* all = new std::vector<RenderOverlay*>();
    return *all;
}
}

void Renderer::AddOverlay(RenderOverlay* o) {
    auto& all = Overlays();
    // An overlay added twice is kept once, so it draws once per pass and one RemoveOverlay takes
    // it out.
    if (std::find(all.begin(), all.end(), o) == all.end()) all.push_back(o);
}
void Renderer::RemoveOverlay(RenderOverlay* o) {
    auto& all = Overlays();
    all.erase(std::remove(all.begin(), all.end(), o), all.end());
}

// A null argument turns into the null backend, which lets the other methods use backend_ without a
// check.
Renderer::Renderer(std::unique_ptr<RenderBackend> backend)
    : backend_(backend ? std::move(backend) : CreateNullBackend()) {
    g_renderer = this;
}

Renderer::~Renderer() {
    if (scene_) scene_->RemoveSystem(this);
    // Cleared only when it still points here: destroying an older renderer must not unset a newer
    // one.
    if (g_renderer == this) g_renderer = nullptr;
}

Renderer* Renderer::Get() { return g_renderer; }

void Renderer::Attach(Scene& scene) {
    // Leaving first also covers attaching to the same scene again, which would otherwise add this
    // system a second time.
    if (scene_) scene_->RemoveSystem(this);
    scene_ = &scene;
    scene.AddSystem(this);
}

void Renderer::Detach() {
    if (scene_) scene_->RemoveSystem(this);
    scene_ = nullptr;
}

void Renderer::SetBackend(std::unique_ptr<RenderBackend> backend) {
    backend_ = backend ? std::move(backend) : CreateNullBackend();
}

void Renderer::Render() {
    if (!backend_->drawsEveryFrame()) return;
    // Present follows only a frame that was really begun; Capture calls DrawFrame itself and so
    // never presents.
    if (DrawFrame()) backend_->Present();
}

bool Renderer::DrawFrame() {
    int w = Screen::width, h = Screen::height;
    if (!backend_->BeginFrame(w, h)) return false;
    ++stats_.frames;
    // Drawables drawn below get this same number in visibleFrame_, so the two match for those that
    // at least one camera drew this frame.
    Drawable::lastRenderedFrame_ = stats_.frames;
    stats_.cameras = 0;
    stats_.drawables = 0;
    stats_.triangles = 0;
    std::vector<Camera*>& cams = cameras_;
    cams.clear();
    for (Camera* c : Camera::allCameras())
        if (c->isActiveAndEnabled() && (!scene_ || c->gameObject()->scene() == scene_)) cams.push_back(c);
    // A stable sort would take a buffer each frame; the few cameras are sorted in place instead.
    for (size_t i = 1; i < cams.size(); ++i)
        for (size_t j = i; j > 0 && cams[j]->depth < cams[j - 1]->depth; --j) std::swap(cams[j], cams[j - 1]);
    // The camera drawn first would otherwise leave the previous frame's pixels showing, as would a
    // frame with no camera at all.
    if (cams.empty() || cams.front()->clearFlags == CameraClearFlags::Depth ||
        cams.front()->clearFlags == CameraClearFlags::Nothing)
        backend_->Clear({0, 0, w, h}, Color::black());
    for (Camera* c : cams) DrawCamera(*c, w, h);
    Camera::SetCurrent(nullptr);
    overlays_.assign(Overlays().begin(), Overlays().end());  // an overlay may come or go while drawing
    for (RenderOverlay* o : overlays_) o->DrawOverlay(*backend_, scene_, nullptr, w, h);
    return true;
}

void Renderer::DrawCamera(Camera& cam, int w, int h) {
    Rect pr = cam.pixelRect();
    if (pr.width <= 0 || pr.height <= 0) return;
    ++stats_.cameras;
    Camera::SetCurrent(&cam);
    // The edges are rounded and the size is taken from them, so neighbouring views meet without a
    // gap. Two halves of an 801 pixel window split at 400.5, which rounds to 401, giving widths of
    // 401 and 400.
    int x0 = static_cast<int>(std::lround(pr.x)), x1 = static_cast<int>(std::lround(pr.x + pr.width));
    // Camera rectangles count y from the bottom, the backend from the top. With h = 600, a view at
    // y = 0 and 300 high covers rows 300 to 600.
    int yTop = static_cast<int>(std::lround(h - (pr.y + pr.height))), yBottom = static_cast<int>(std::lround(h - pr.y));
    PixelRect area{x0, yTop, x1 - x0, yBottom - yTop};
    if (cam.clearFlags == CameraClearFlags::SolidColor || cam.clearFlags == CameraClearFlags::Skybox)
        backend_->Clear(area, cam.backgroundColor);
    backend_->SetClip(area);

    list_.Clear();
    DrawContext ctx(cam, list_, h);
    // The sky goes into the list before the drawables, so they land over it. With no usable sky
    // material the background colour cleared above stays visible.
    if (cam.clearFlags == CameraClearFlags::Skybox) {
        SkyBox* own = cam.GetComponent<SkyBox>();
        if (own && own->enabled() && own->sharedMaterial) DrawSky(ctx, *own->sharedMaterial);
        else if (RenderSettings::skybox) DrawSky(ctx, *RenderSettings::skybox);
    }

    auto planes = GeometryUtility::CalculateFrustumPlanes(cam.viewProjection());
    std::vector<Item>& items = items_;
    items.clear();
    for (Drawable* d : Drawable::All()) {
        if (!d->enabled() || !d->gameObject()->activeInHierarchy()) continue;
        if (scene_ && d->gameObject()->scene() != scene_) continue;
        if (!cam.cullingMask.Contains(d->gameObject()->layer())) continue;
        if (dynamic_cast<SkyBox*>(d)) {
            // The sky of the camera's own object is its clear; others draw behind everything.
            if (d->gameObject() == cam.gameObject()) continue;
            // Queue -1 sorts before the 0 of ordinary drawables, and the zeroed keys leave several
            // skies in registry order. Skies also skip the frustum test.
            items.push_back({d, -1, 0, 0, 0, items.size()});
            continue;
        }
        if (!GeometryUtility::TestPlanesAABB(planes, d->bounds())) continue;
        float depth = d->SortDepth(ctx);
        if (std::isnan(depth)) depth = 0.0f;  // the sort needs a strict order
        items.push_back({d, 0, d->sortingLayerIndex(), d->sortingOrder, depth, items.size()});
    }
    // Ties go by the registry's order; std::sort with it as the last key equals a stable sort
    // without the buffer a stable sort takes.
    std::sort(items.begin(), items.end(), [](const Item& a, const Item& b) {
        if (a.queue != b.queue) return a.queue < b.queue;
        if (a.layer != b.layer) return a.layer < b.layer;
        if (a.order != b.order) return a.order < b.order;
        // Larger depths go first, so within one layer and order the smaller ones are painted on
        // top.
        if (a.depth != b.depth) return a.depth > b.depth;
        return a.seq < b.seq;
    });
    for (const Item& it : items) {
        it.d->Draw(ctx);
        it.d->visibleFrame_ = stats_.frames;
    }
    // Added up over the cameras: a drawable that two cameras show counts twice.
    stats_.drawables += static_cast<int>(items.size());
    stats_.triangles += list_.triangleCount();
    // The Draw calls above only filled list_; it must reach the backend before the overlays, which
    // draw straight to it and belong on top.
    backend_->Draw(list_);
    overlays_.assign(Overlays().begin(), Overlays().end());
    for (RenderOverlay* o : overlays_) o->DrawOverlay(*backend_, scene_, &cam, w, h);
}

bool Renderer::Capture(Image& out, std::string* error) {
    if (std::string(backend_->name()) == "null") {
        std::string why;
        // The swap lasts beyond this call, so later captures find the software backend in place.
        // If it cannot be made, the null backend stays and the reason goes to the caller.
        auto soft = CreateSoftwareBackend(&why);
        if (!soft) {
            if (error) *error = why;
            return false;
        }
        backend_ = std::move(soft);
    }
    if (!DrawFrame()) {
        if (error) *error = std::string("the ") + backend_->name() + " renderer drew nothing";
        return false;
    }
    if (!backend_->ReadPixels(out)) {
        if (error) *error = "the frame could not be read back";
        return false;
    }
    return true;
}

bool Renderer::Screenshot(const std::string& path, std::string* error) {
    Image img;
    if (!Capture(img, error)) return false;
    return WritePng(img, path, error);
}

}  // namespace tw
