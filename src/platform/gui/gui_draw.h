#pragma once
// Drawing the interface: canvases by sorting order, then hierarchy order under each (later
// siblings on top), into triangles in window pixels. Rectangular masks split the frame into
// segments that each draw under one clip rectangle.
#include <vector>

#include "platform/base/rect.h"
#include "platform/render/draw_list.h"
#include "platform/render/matrix4x4.h"

namespace tw {

class Camera;
class Canvas;
class RenderBackend;
class Scene;
class Texture;
class Transform;

struct GuiClip {
    int x = 0, y = 0, width = 0, height = 0;  // window pixels, origin top left
    bool operator==(const GuiClip&) const = default;
};

// One stretch of the frame drawn under one clip rectangle.
struct GuiSegment {
    GuiClip clip;
    DrawList list;
};

// Emits triangles for one graphic: local points of its transform go to window pixels.
class GuiPainter {
public:
    void Begin(const Transform* t, float pixelsPerUnit);
    float pixelsPerUnit() const { return pixelsPerUnit_; }  // window pixels per local unit
    Vector2 ToWindow(Vector2 local) const;

    // A filled convex polygon (counter-clockwise, local units) with a soft one-pixel edge.
    // uvRect maps the local rectangle `uvSpace` to the texture (null texture: colour only).
    void ConvexPolygon(const std::vector<Vector2>& pts, Color color, const Texture* texture = nullptr,
                       const Rect& uvSpace = {}, const Rect& uvRect = {0, 0, 1, 1}, bool feather = true);
    // A fan from `center` through an open chain of points; only the chain's edge is softened.
    void Fan(Vector2 center, const std::vector<Vector2>& chain, Color color, const Texture* texture = nullptr,
             const Rect& uvSpace = {}, const Rect& uvRect = {0, 0, 1, 1});
    // A textured rectangle (local units), uv (0,0) at the texture's top left.
    void Quad(const Rect& local, Color color, const Texture* texture, const Rect& uvRect = {0, 0, 1, 1},
              bool snapToPixels = false);

    DrawList* list = nullptr;
    int targetHeight = 0;

private:
    Matrix4x4 m_;
    float pixelsPerUnit_ = 1.0f;
    std::vector<Vector2> ring_;
};

// Components that draw on top of their object's children (the input field's caret).
struct IDrawAfterChildren {
    virtual ~IDrawAfterChildren() = default;
    virtual void DrawAfterChildren(GuiPainter& painter, float groupAlpha) = 0;
};

// A camera's viewport in window pixels.
GuiClip CameraArea(const Camera& camera, int windowHeight);

// The interface of a scene as triangles, ready for the backend.
class GuiFrame {
public:
    // Lays out nothing; draws the root canvases the pass shows: overlay canvases when camera is
    // null, else the ScreenSpaceCamera canvases of that camera.
    void Build(Scene* scene, const Camera* camera, int width, int height);
    // The root canvases one pass draws, by sorting order.
    static std::vector<Canvas*> CanvasesFor(Scene* scene, const Camera* camera);
    void Submit(RenderBackend& backend) const;
    const std::vector<GuiSegment>& segments() const { return segments_; }
    size_t segmentCount() const { return used_; }
    size_t triangleCount() const;
    int graphicsDrawn() const { return drawn_; }

private:
    void Draw(Transform* t, float alpha, GuiClip clip);
    DrawList& ListFor(const GuiClip& clip);

    std::vector<GuiSegment> segments_;
    size_t used_ = 0;
    GuiPainter painter_;
    int width_ = 0, height_ = 0;
    int drawn_ = 0;
};

}  // namespace tw
