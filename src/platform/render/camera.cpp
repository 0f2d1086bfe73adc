/*
 * Keeps the list of enabled cameras and converts points between world, viewport (0 to 1 across the
 * camera's area) and screen pixels. Conversions between world and screen go through viewport
 * space, and pixelRect() supplies both the screen area and the aspect ratio, so a change there
 * moves drawing and picking together. In the converted points z is the depth along the view axis.
 * The frustum functions at the end turn a view-projection matrix into planes and test boxes
 * against them.
 */
#include "platform/render/camera.h"

#include <algorithm>
#include <cmath>

#include "platform/input/input.h"
#include "platform/render/layer_field.h"
#include "platform/scene/game_object.h"
#include "platform/scene/transform.h"

namespace tw {
namespace {
// Never destroyed: a scene torn down at exit (one kept in a static) still takes its cameras out.
std::vector<Camera*>& Enabled() {
    static auto* cams = new std::vector<Camera*>();
    return *cams;
}
Camera* g_current = nullptr;
}  // namespace

// With several matching cameras the one enabled first wins, as OnEnable() appends to the list.
Camera* Camera::main() {
    for (Camera* c : Enabled())
        if (c->CompareTag("MainCamera")) return c;
    return nullptr;
}
// This is the live list, so enabling or disabling a camera while looping over it invalidates the
// iterators.
const std::vector<Camera*>& Camera::allCameras() { return Enabled(); }
Camera* Camera::current() { return g_current; }
void Camera::SetCurrent(Camera* c) { g_current = c; }

void Camera::OnEnable() {
    auto& v = Enabled();
    if (std::find(v.begin(), v.end(), this) == v.end()) v.push_back(this);
}
void Camera::OnDisable() {
    auto& v = Enabled();
    v.erase(std::remove(v.begin(), v.end(), this), v.end());
    // Keeps current() from pointing at a camera that has been disabled.
    if (g_current == this) g_current = nullptr;
}

// Clamps the edges, not the size, so a part outside the screen is cut off. With x -0.25 and width
// 0.75 on an 800 pixel screen, the edges become 0 and 0.5, giving 400 pixels from the left.
Rect Camera::pixelRect() const {
    float sw = static_cast<float>(Screen::width), sh = static_cast<float>(Screen::height);
    float x0 = Mathf::Clamp01(rect.x), y0 = Mathf::Clamp01(rect.y);
    float x1 = Mathf::Clamp01(rect.x + rect.width), y1 = Mathf::Clamp01(rect.y + rect.height);
    return {x0 * sw, y0 * sh, std::max(0.0f, x1 - x0) * sw, std::max(0.0f, y1 - y0) * sh};
}

float Camera::aspect() const {
    Rect r = pixelRect();
    return r.height > 0 ? r.width / r.height : 1.0f;
}

Matrix4x4 Camera::worldToCameraMatrix() const {
    Transform* t = transform();
    // Unit scale is used on purpose: the object's own scale must not stretch the view.
    return Matrix4x4::TRS(t->position(), t->rotation(), Vector3::one()).inverse();
}

Matrix4x4 Camera::projectionMatrix() const {
    // The far plane is held at least 0.001 beyond the near one, because equal planes would make
    // the depth range zero and the matrix divide by it.
    float n = nearClipPlane, f = std::max(farClipPlane, nearClipPlane + 1e-3f);
    if (orthographic) {
        float h = orthographicSize, w = h * aspect();
        return Matrix4x4::Ortho(-w, w, -h, h, n, f);
    }
    return Matrix4x4::Perspective(fieldOfView, aspect(), n, f);
}

Vector3 Camera::WorldToViewportPoint(Vector3 world) const {
    Vector3 view = worldToCameraMatrix().MultiplyPoint3x4(world);
    Vector4 clip = projectionMatrix() * Vector4{view.x, view.y, view.z, 1};
    // A point level with the camera can have w of 0 in perspective, so a tiny value stands in to
    // avoid dividing by zero.
    float w = std::fabs(clip.w) < 1e-20f ? 1e-20f : clip.w;
    return {(clip.x / w) * 0.5f + 0.5f, (clip.y / w) * 0.5f + 0.5f, view.z};
}

Vector3 Camera::ViewportToScreenPoint(Vector3 v) const {
    Rect r = pixelRect();
    return {r.x + v.x * r.width, r.y + v.y * r.height, v.z};
}

Vector3 Camera::ScreenToViewportPoint(Vector3 s) const {
    Rect r = pixelRect();
    return {r.width > 0 ? (s.x - r.x) / r.width : 0.0f, r.height > 0 ? (s.y - r.y) / r.height : 0.0f, s.z};
}

Vector3 Camera::WorldToScreenPoint(Vector3 world) const { return ViewportToScreenPoint(WorldToViewportPoint(world)); }

// Undoes the projection without inverting a matrix. For a 90 degree field of view, aspect 2 and
// depth 10, the right edge (v.x = 1) gives nx 1 and halfH 1, so the point lies 20 units to the
// right of the view axis.
Vector3 Camera::ViewportToWorldPoint(Vector3 v) const {
    float nx = v.x * 2 - 1, ny = v.y * 2 - 1;
    Vector3 view;
    if (orthographic) {
        view = {nx * orthographicSize * aspect(), ny * orthographicSize, v.z};
    } else {
        float halfH = std::tan(fieldOfView * 0.5f * Mathf::Deg2Rad);
        view = {nx * halfH * aspect() * v.z, ny * halfH * v.z, v.z};
    }
    return transform()->position() + transform()->rotation() * view;
}

Vector3 Camera::ScreenToWorldPoint(Vector3 s) const { return ViewportToWorldPoint(ScreenToViewportPoint(s)); }

// Starts on the near plane, so things closer than that are not hit. Orthographic rays are all
// parallel to forward, while perspective rays spread out from the camera's position.
Ray Camera::ViewportPointToRay(Vector3 v) const {
    Vector3 onNear = ViewportToWorldPoint({v.x, v.y, nearClipPlane});
    if (orthographic) return Ray(onNear, transform()->forward());
    return Ray(onNear, onNear - transform()->position());
}

Ray Camera::ScreenPointToRay(Vector3 s) const { return ViewportPointToRay(ScreenToViewportPoint(s)); }

// Orthographic size 5 over 500 pixels gives 10 / 500 = 0.02 at any distance. A 90 degree
// perspective view at distance 10 gives 20 / 500 = 0.04.
float Camera::WorldUnitsPerPixel(float distance) const {
    float h = pixelHeight();
    if (h <= 0) return 1.0f;
    if (orthographic) return orthographicSize * 2 / h;
    return 2 * std::max(distance, nearClipPlane) * std::tan(fieldOfView * 0.5f * Mathf::Deg2Rad) / h;
}

void Camera::Fields(FieldVisitor& v) {
    Behaviour::Fields(v);
    v("orthographic", orthographic);
    v("orthographicSize", orthographicSize);
    v("fieldOfView", fieldOfView);
    v("nearClipPlane", nearClipPlane);
    v("farClipPlane", farClipPlane);
    v("rect", rect);
    v("depth", depth);
    VisitLayerMask(v, "cullingMask", cullingMask);
    v("clearFlags", clearFlags);
    v("backgroundColor", backgroundColor);
}

namespace GeometryUtility {

// A point is inside when its clip x, y and z lie between -w and w, so adding or subtracting a
// matrix row to the last row gives a plane whose normal points inwards. An orthographic view of
// half width 5 at the origin has left plane x / 5 + 1, which normalises to normal (1, 0, 0) and
// distance 5.
std::array<Plane, 6> CalculateFrustumPlanes(const Matrix4x4& vp) {
    const auto& m = vp.m;
    std::array<Plane, 6> out;
    auto make = [&](int i, float sign, int rowIndex) {
        Vector3 n{m[3][0] + sign * m[rowIndex][0], m[3][1] + sign * m[rowIndex][1], m[3][2] + sign * m[rowIndex][2]};
        float d = m[3][3] + sign * m[rowIndex][3];
        float len = n.magnitude();
        if (len > 1e-12f) {
            n = n / len;
            d /= len;
        }
        out[i] = {n, d};
    };
    make(0, 1, 0);   // left
    make(1, -1, 0);  // right
    make(2, 1, 1);   // bottom
    make(3, -1, 1);  // top
    make(4, 1, 2);   // near
    make(5, -1, 2);  // far
    return out;
}

std::array<Plane, 6> CalculateFrustumPlanes(const Camera& camera) {
    return CalculateFrustumPlanes(camera.viewProjection());
}

void CalculateFrustumPlanes(const Camera& camera, std::array<Plane, 6>& out) { out = CalculateFrustumPlanes(camera); }

// A box is rejected only when it lies wholly behind one plane; touching counts as inside. Against
// a right plane at x = 5, a box centred at 6 with extent 2 has its deciding corner at 4 and
// passes. A box near a frustum corner can pass without being visible, which suits culling.
bool TestPlanesAABB(const std::array<Plane, 6>& planes, const Bounds& b) {
    for (const Plane& p : planes) {
        // The corner furthest along the normal decides.
        Vector3 c{b.center.x + (p.normal.x >= 0 ? b.extents.x : -b.extents.x),
                  b.center.y + (p.normal.y >= 0 ? b.extents.y : -b.extents.y),
                  b.center.z + (p.normal.z >= 0 ? b.extents.z : -b.extents.z)};
        if (p.GetDistanceToPoint(c) < 0) return false;
    }
    return true;
}

}  // namespace GeometryUtility

}  // namespace tw
