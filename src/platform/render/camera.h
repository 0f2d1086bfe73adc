#pragma once
// Cameras: orthographic (size = half the view height in world units) or perspective (vertical
// field of view). A camera looks along its transform's forward (+z), x right, y up. Screen
// pixels have their origin at the bottom left of the window; viewport points run 0..1 over the
// camera's own viewport rectangle. Screen-space z is the distance in front of the camera.
#include <array>
#include <vector>

#include "platform/base/color.h"
#include "platform/base/ray.h"
#include "platform/base/rect.h"
#include "platform/render/matrix4x4.h"
#include "platform/scene/component.h"
#include "platform/scene/layers.h"

namespace tw {

class Material;

// A plane: points p with Dot(normal, p) + distance >= 0 are on its inner side.
struct Plane {
    Vector3 normal{0, 1, 0};
    float distance = 0;
    float GetDistanceToPoint(Vector3 p) const { return Vector3::Dot(normal, p) + distance; }
};

enum class CameraClearFlags { Skybox, SolidColor, Depth, Nothing };
TW_ENUM(CameraClearFlags, Skybox, SolidColor, Depth, Nothing)

class Camera : public Behaviour {
public:
    bool orthographic = true;
    float orthographicSize = 5.0f;
    float fieldOfView = 60.0f;
    float nearClipPlane = 0.3f;
    float farClipPlane = 1000.0f;
    Rect rect{0, 0, 1, 1};  // normalised viewport
    float depth = 0.0f;     // lower draws first
    LayerMask cullingMask = LayerMask::Everything();
    // Skybox: the camera's SkyBox (or the scene's sky material) behind everything, else the
    // background colour. Depth and Nothing leave the colours drawn by earlier cameras.
    CameraClearFlags clearFlags = CameraClearFlags::SolidColor;
    Color backgroundColor{0.19f, 0.30f, 0.47f, 1.0f};

    // The enabled camera tagged "MainCamera" (the first one enabled), or null.
    static Camera* main();
    static const std::vector<Camera*>& allCameras();  // enabled cameras, in enabling order
    static int allCamerasCount() { return static_cast<int>(allCameras().size()); }
    static Camera* current();  // the camera drawing right now, or null

    // Pixels of the screen this camera draws into.
    Rect pixelRect() const;
    float pixelWidth() const { return pixelRect().width; }
    float pixelHeight() const { return pixelRect().height; }
    float aspect() const;

    Matrix4x4 worldToCameraMatrix() const;  // camera space: +z in front
    Matrix4x4 projectionMatrix() const;
    Matrix4x4 viewProjection() const { return projectionMatrix() * worldToCameraMatrix(); }

    Vector3 WorldToScreenPoint(Vector3 world) const;
    Vector3 WorldToViewportPoint(Vector3 world) const;
    Vector3 ScreenToWorldPoint(Vector3 screen) const;      // z: distance in front of the camera
    Vector3 ViewportToWorldPoint(Vector3 viewport) const;  // z: distance in front of the camera
    Vector3 ScreenToViewportPoint(Vector3 screen) const;
    Vector3 ViewportToScreenPoint(Vector3 viewport) const;
    Ray ScreenPointToRay(Vector3 screen) const;  // starts on the near plane
    Ray ViewportPointToRay(Vector3 viewport) const;

    // World units per screen pixel at a given distance in front of the camera.
    float WorldUnitsPerPixel(float distance) const;

    void Fields(FieldVisitor& v) override;
    void OnEnable() override;
    void OnDisable() override;

private:
    friend class Renderer;
    static void SetCurrent(Camera* c);
};

namespace GeometryUtility {
// Left, right, bottom, top, near, far; normals point into the view volume.
std::array<Plane, 6> CalculateFrustumPlanes(const Camera& camera);
std::array<Plane, 6> CalculateFrustumPlanes(const Matrix4x4& viewProjection);
void CalculateFrustumPlanes(const Camera& camera, std::array<Plane, 6>& out);
// True when the box is inside or crosses every plane (it may be wrongly "in" near the corners,
// never wrongly "out").
bool TestPlanesAABB(const std::array<Plane, 6>& planes, const Bounds& bounds);
}  // namespace GeometryUtility

}  // namespace tw
