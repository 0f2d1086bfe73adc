/*
 * Turns the canvas hierarchy into lists of triangles in window pixels and hands them to the render
 * backend. Build picks the root canvases for one camera or for the overlay and walks each tree
 * depth first; Draw points the painter at the list for the current clip, and the graphics fill it
 * through the painter. Submit sends the lists in the order they were opened, which puts later
 * graphics on top. The painter needs Begin for its transform and a list to write to; without a
 * list its shape methods do nothing.
 */
#include "platform/gui/gui_draw.h"

#include <algorithm>
#include <cmath>

#include "platform/gui/button.h"
#include "platform/gui/focus_navigator.h"
#include "platform/gui/graphic.h"
#include "platform/gui/rect_mask.h"
#include "platform/render/backend.h"
#include "platform/render/camera.h"
#include "platform/render/shape_builder.h"
#include "platform/render/texture.h"
#include "platform/scene/scene.h"

namespace tw {

void GuiPainter::Begin(const Transform* t, float ppu) {
    m_ = LocalToWorldMatrix(t);
    pixelsPerUnit_ = ppu > 1e-6f ? ppu : 1.0f;
}

// World y counts up and window y down: with a target 1080 high, y = 1000 lands at 80.
Vector2 GuiPainter::ToWindow(Vector2 p) const {
    Vector3 w = m_.MultiplyPoint3x4({p.x, p.y, 0});
    return {w.x, static_cast<float>(targetHeight) - w.y};
}

namespace {
DrawVertex Vertex(Vector2 at, Color c, Vector2 uv = {}) {
    return {at.x, at.y, ColorByte(c.r), ColorByte(c.g), ColorByte(c.b), ColorByte(c.a), uv.x, uv.y};
}
Vector2 UvAt(Vector2 p, const Rect& space, const Rect& uvRect) {
    float tx = space.width != 0 ? (p.x - space.x) / space.width : 0.0f;
    float ty = space.height != 0 ? (p.y - space.y) / space.height : 0.0f;
    // uvRect counts from the bottom of the texture; texture rows run top to bottom.
    return {uvRect.x + tx * uvRect.width, 1.0f - (uvRect.y + ty * uvRect.height)};
}
}  // namespace

// Fans triangles out from the average of the points, which a convex outline is sure to contain.
// Vertices run centre, points, then the fading ring, and the indices below rely on that order.
void GuiPainter::ConvexPolygon(const std::vector<Vector2>& pts, Color color, const Texture* texture,
                               const Rect& uvSpace, const Rect& uvRect, bool feather) {
    size_t n = pts.size();
    if (n < 3 || !list || color.a <= 0.0f) return;
    int base = list->Begin(texture, BlendMode::Alpha);
    Vector2 c{0, 0};
    for (const Vector2& p : pts) c += p;
    c = c / static_cast<float>(n);
    list->vertices.push_back(Vertex(ToWindow(c), color, texture ? UvAt(c, uvSpace, uvRect) : Vector2{}));
    for (const Vector2& p : pts)
        list->vertices.push_back(Vertex(ToWindow(p), color, texture ? UvAt(p, uvSpace, uvRect) : Vector2{}));
    for (size_t i = 0; i < n; ++i) {
        int a = base + 1 + static_cast<int>(i), b = base + 1 + static_cast<int>((i + 1) % n);
        list->indices.insert(list->indices.end(), {base, a, b});
    }
    // The index count is taken from the end of the list, so it has to be set after the last index
    // of the batch on either way out.
    if (!feather || texture) {
        list->batches.back().indexCount = static_cast<uint32_t>(list->indices.size()) - list->batches.back().firstIndex;
        return;
    }
    // A ring one pixel wide that fades out: smooth edges even in the software renderer.
    ShapeBuilder::OffsetOutline(pts, 1.0f / pixelsPerUnit_, ring_);
    Color clear = color;
    clear.a = 0;
    int rb = static_cast<int>(list->vertices.size());
    for (const Vector2& p : ring_) list->vertices.push_back(Vertex(ToWindow(p), clear));
    for (size_t i = 0; i < n; ++i) {
        int i0 = base + 1 + static_cast<int>(i), i1 = base + 1 + static_cast<int>((i + 1) % n);
        int o0 = rb + static_cast<int>(i), o1 = rb + static_cast<int>((i + 1) % n);
        list->indices.insert(list->indices.end(), {i0, i1, o0, i1, o1, o0});
    }
    list->batches.back().indexCount = static_cast<uint32_t>(list->indices.size()) - list->batches.back().firstIndex;
}

// Unlike in ConvexPolygon the outline is not closed: n points give n - 1 triangles, so a partial
// sweep stays open. A full circle needs its first point repeated at the end.
void GuiPainter::Fan(Vector2 center, const std::vector<Vector2>& chain, Color color, const Texture* texture,
                     const Rect& uvSpace, const Rect& uvRect) {
    size_t n = chain.size();
    if (n < 2 || !list || color.a <= 0.0f) return;
    int base = list->Begin(texture, BlendMode::Alpha);
    list->vertices.push_back(Vertex(ToWindow(center), color, texture ? UvAt(center, uvSpace, uvRect) : Vector2{}));
    for (const Vector2& p : chain)
        list->vertices.push_back(Vertex(ToWindow(p), color, texture ? UvAt(p, uvSpace, uvRect) : Vector2{}));
    for (size_t i = 0; i + 1 < n; ++i)
        list->indices.insert(list->indices.end(), {base, base + 1 + static_cast<int>(i), base + 2 + static_cast<int>(i)});
    if (!texture) {
        // Soften the outer edge only; the straight cuts meet at the centre.
        Color clear = color;
        clear.a = 0;
        int rb = static_cast<int>(list->vertices.size());
        float px = 1.0f / pixelsPerUnit_;
        for (const Vector2& p : chain) {
            Vector2 d = p - center;
            float len = d.magnitude();
            // Moves each point out along its ray by one pixel: at 50 units from the centre and one
            // pixel per unit, d * 0.02 adds one unit. A point on the centre has no direction and
            // stays.
            list->vertices.push_back(Vertex(ToWindow(len > 1e-6f ? p + d * (px / len) : p), clear));
        }
        for (size_t i = 0; i + 1 < n; ++i) {
            int i0 = base + 1 + static_cast<int>(i), o0 = rb + static_cast<int>(i);
            list->indices.insert(list->indices.end(), {i0, i0 + 1, o0, i0 + 1, o0 + 1, o0});
        }
    }
    list->batches.back().indexCount = static_cast<uint32_t>(list->indices.size()) - list->batches.back().firstIndex;
}

void GuiPainter::Quad(const Rect& r, Color color, const Texture* texture, const Rect& uvRect, bool snap) {
    if (!list || color.a <= 0.0f) return;
    Vector2 p[4] = {ToWindow({r.xMin(), r.yMax()}), ToWindow({r.xMax(), r.yMax()}), ToWindow({r.xMax(), r.yMin()}),
                    ToWindow({r.xMin(), r.yMin()})};
    // Only an upright quad is snapped, and all corners move by the same amount, so its size is
    // kept: a top left corner at (10.3, 20.6) shifts everything by (-0.3, 0.4).
    if (snap && std::fabs(p[0].y - p[1].y) < 1e-3f && std::fabs(p[0].x - p[3].x) < 1e-3f) {
        // Whole pixels keep text crisp.
        Vector2 d{std::round(p[0].x) - p[0].x, std::round(p[0].y) - p[0].y};
        for (auto& q : p) q += d;
    }
    float u0 = uvRect.x, u1 = uvRect.x + uvRect.width;
    float vTop = 1.0f - (uvRect.y + uvRect.height), vBottom = 1.0f - uvRect.y;
    int base = list->Begin(texture, BlendMode::Alpha);
    list->vertices.push_back(Vertex(p[0], color, {u0, vTop}));
    list->vertices.push_back(Vertex(p[1], color, {u1, vTop}));
    list->vertices.push_back(Vertex(p[2], color, {u1, vBottom}));
    list->vertices.push_back(Vertex(p[3], color, {u0, vBottom}));
    list->indices.insert(list->indices.end(), {base, base + 1, base + 2, base, base + 2, base + 3});
    list->batches.back().indexCount = static_cast<uint32_t>(list->indices.size()) - list->batches.back().firstIndex;
}

namespace {
// A null camera asks for the overlay: canvases that are not in camera mode, or whose camera is
// missing or inactive. A null scene accepts every scene, and world space canvases are refused in
// both cases.
bool ShowsIn(const Canvas* c, Scene* scene, const Camera* camera) {
    if (!c->isActiveAndEnabled() || !c->isRootCanvas()) return false;
    if (scene && c->gameObject()->scene() != scene) return false;
    const Camera* own = nullptr;
    if (c->renderMode == CanvasRenderMode::ScreenSpaceCamera)
        if (GameObject* g = c->worldCamera.get()) {
            own = g->GetComponent<Camera>();
            if (own && !own->isActiveAndEnabled()) own = nullptr;
        }
    if (c->renderMode == CanvasRenderMode::WorldSpace) return false;
    // A camera canvas without a working camera falls back to the overlay.
    return camera ? own == camera : own == nullptr;
}

// Areas that do not meet give a size of 0, not a negative one: x from 0 to 100 against 150 to 200
// ends in width 0.
GuiClip Intersect(const GuiClip& a, const GuiClip& b) {
    int x0 = std::max(a.x, b.x), y0 = std::max(a.y, b.y);
    int x1 = std::min(a.x + a.width, b.x + b.width), y1 = std::min(a.y + a.height, b.y + b.height);
    return {x0, y0, std::max(0, x1 - x0), std::max(0, y1 - y0)};
}
}  // namespace

GuiClip CameraArea(const Camera& cam, int height) {
    Rect pr = cam.pixelRect();
    // Rounds the edges and not the size, so two views that share an edge at 100.5 both put it at
    // 101 and leave no gap or overlap.
    int x0 = static_cast<int>(std::lround(pr.x)), x1 = static_cast<int>(std::lround(pr.x + pr.width));
    int yTop = static_cast<int>(std::lround(height - (pr.y + pr.height)));
    int yBottom = static_cast<int>(std::lround(height - pr.y));
    return {x0, yTop, x1 - x0, yBottom - yTop};
}

std::vector<Canvas*> GuiFrame::CanvasesFor(Scene* scene, const Camera* camera) {
    std::vector<Canvas*> roots;
    for (Canvas* c : Canvas::All())
        if (ShowsIn(c, scene, camera)) roots.push_back(c);
    std::stable_sort(roots.begin(), roots.end(),
                     [](const Canvas* a, const Canvas* b) { return a->sortingOrder < b->sortingOrder; });
    return roots;
}

void GuiFrame::Build(Scene* scene, const Camera* camera, int width, int height) {
    used_ = 0;
    drawn_ = 0;
    width_ = width;
    height_ = height;
    painter_.targetHeight = height;
    // Draw reads the tints, so they have to be brought up to date before the walk.
    Selectable::UpdateTints();
    GuiClip full = camera ? CameraArea(*camera, height) : GuiClip{0, 0, width, height};
    for (Canvas* c : CanvasesFor(scene, camera)) Draw(c->transform(), 1.0f, full);
    // The ring belongs to the overlay pass alone, after its canvases, and uses the full area so
    // that no mask cuts it.
    if (!camera && FocusNavigator::Focused()) {
        painter_.list = &ListFor(full);
        FocusNavigator::DrawRing(painter_);
    }
}

DrawList& GuiFrame::ListFor(const GuiClip& clip) {
    // Only the latest segment may be extended. Adding to an older one with the same clip would
    // draw under what came between.
    if (used_ > 0 && segments_[used_ - 1].clip == clip) return segments_[used_ - 1].list;
    if (used_ == segments_.size()) segments_.emplace_back();
    GuiSegment& s = segments_[used_++];
    s.clip = clip;
    // Slots are reused from build to build, so the old triangles have to go.
    s.list.Clear();
    return s.list;
}

// Alpha and clip are passed by value, so what a group or mask changes reaches its own subtree and
// not the siblings. The order is own graphics, children, then the after-children pass.
void GuiFrame::Draw(Transform* t, float alpha, GuiClip clip) {
    GameObject* g = t->gameObject();
    if (!g->activeSelf()) return;
    // Fades multiply down the tree: 0.5 inside 0.5 gives 0.25, while a group with
    // ignoreParentGroups restarts at its own 0.5.
    if (auto* group = g->GetComponent<CanvasGroup>(); group && group->enabled())
        alpha = (group->ignoreParentGroups ? 1.0f : alpha) * group->alpha;
    if (alpha <= 0.0f) return;  // a faded-out panel draws nothing, children included
    bool begun = false;
    auto begin = [&] {
        if (begun) return;
        begun = true;
        Vector3 s = t->lossyScale();
        painter_.Begin(t, std::fabs(s.x));
    };
    for (const auto& comp : g->components()) {
        auto* graphic = dynamic_cast<Graphic*>(comp.get());
        if (!graphic || !graphic->enabled()) continue;
        Color modulate = graphic->tint();
        modulate.a *= alpha;
        Color color = graphic->color * modulate;
        if (color.a <= 0.0f && !graphic->drawsWhenClear()) continue;
        begin();
        painter_.list = &ListFor(clip);
        graphic->Populate(painter_, color, modulate);
        ++drawn_;
    }
    // The mask is applied after the object's own graphics, so it cuts the children and not those
    // graphics. A rotated mask cuts with its upright bounding box, as clips are plain rectangles.
    if (auto* mask = g->GetComponent<RectMask>(); mask && mask->enabled()) {
        if (RectTransform* r = RectTransformOf(g)) {
            auto c = r->GetWorldCorners();
            float x0 = c[0].x, x1 = c[0].x, y0 = c[0].y, y1 = c[0].y;
            for (const auto& p : c) {
                x0 = std::min(x0, p.x);
                x1 = std::max(x1, p.x);
                y0 = std::min(y0, p.y);
                y1 = std::max(y1, p.y);
            }
            int left = static_cast<int>(std::lround(x0)), right = static_cast<int>(std::lround(x1));
            int top = static_cast<int>(std::lround(height_ - y1)), bottom = static_cast<int>(std::lround(height_ - y0));
            clip = Intersect(clip, {left, top, right - left, bottom - top});
            if (clip.width <= 0 || clip.height <= 0) return;  // nothing inside can show
        }
    }
    for (Transform* child : t->children()) Draw(child, alpha, clip);
    for (const auto& comp : g->components())
        if (auto* after = dynamic_cast<IDrawAfterChildren*>(comp.get())) {
            if (!comp->isActiveAndEnabled()) continue;
            // The painter may still hold a child's transform here, so the component has to call
            // Begin itself before it draws in its own space.
            painter_.list = &ListFor(clip);
            after->DrawAfterChildren(painter_, alpha);
        }
}

void GuiFrame::Submit(RenderBackend& backend) const {
    for (size_t i = 0; i < used_; ++i) {
        const GuiSegment& s = segments_[i];
        if (s.list.indices.empty()) continue;
        backend.SetClip({s.clip.x, s.clip.y, s.clip.width, s.clip.height});
        backend.Draw(s.list);
    }
}

size_t GuiFrame::triangleCount() const {
    size_t n = 0;
    // Slots past used_ may still hold triangles of an earlier build.
    for (size_t i = 0; i < used_; ++i) n += segments_[i].list.triangleCount();
    return n;
}

}  // namespace tw
