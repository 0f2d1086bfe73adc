/*
 * Turns world-space triangles into window-pixel vertices and indices, grouped by texture and blend
 * mode. DrawContext takes the camera's matrices once, when built; Triangles then moves points into
 * view space, cuts off what lies nearer than the near plane, projects the rest and appends it to
 * the DrawList. Textured triangles get a last pass that folds their coordinates into 0..1. A batch
 * is a range of the index array, so it is opened before indices are added and its count raised
 * once they are final.
 */
#include "platform/render/draw_list.h"

#include <cmath>

#include "platform/render/camera.h"
#include "platform/scene/transform.h"

namespace tw {

// Only the newest batch can be continued, since a batch covers one unbroken run of indices:
// textures A, B, A give three batches. A new batch's count stays 0 until the caller raises it.
int DrawList::Begin(const Texture* texture, BlendMode blend) {
    if (batches.empty() || batches.back().texture != texture || batches.back().blend != blend)
        batches.push_back({texture, blend, static_cast<uint32_t>(indices.size()), 0});
    return static_cast<int>(vertices.size());
}

DrawContext::DrawContext(const Camera& cam, DrawList& list, int height)
    : camera(cam),
      out(list),
      view(cam.worldToCameraMatrix()),
      proj(cam.projectionMatrix()),
      pixelRect(cam.pixelRect()),
      targetHeight(height),
      orthographic(cam.orthographic),
      cameraPosition(cam.transform()->position()),
      cameraForward(cam.transform()->forward()),
      nearPlane(cam.nearClipPlane) {}

float DrawContext::UnitsPerPixel(Vector3 world) const { return camera.WorldUnitsPerPixel(Depth(world)); }

// Dividing by w gives -1..1 across the viewport: nx = 0 in one 800 pixels wide at x = 0 lands on
// 400. The viewport counts y upwards and the list downwards, hence the flip: py = 600 in a target
// 600 high becomes 0, the top.
Vector3 DrawContext::ProjectView(Vector3 v) const {
    Vector4 c = proj * Vector4{v.x, v.y, v.z, 1};
    float w = std::fabs(c.w) < 1e-20f ? 1e-20f : c.w;
    float nx = c.x / w, ny = c.y / w;
    float px = pixelRect.x + (nx * 0.5f + 0.5f) * pixelRect.width;
    float py = pixelRect.y + (ny * 0.5f + 0.5f) * pixelRect.height;
    return {px, static_cast<float>(targetHeight) - py, v.z};
}

namespace {
// A triangle corner in view space, its colour still untinted, so that a cut can interpolate
// position, colour and uv together.
struct ClipVertex {
    Vector3 p;
    Color c;
    Vector2 uv;
};
ClipVertex Mix(const ClipVertex& a, const ClipVertex& b, float t) {
    return {Vector3::LerpUnclamped(a.p, b.p, t), a.c + (b.c - a.c) * t,
            {a.uv.x + (b.uv.x - a.uv.x) * t, a.uv.y + (b.uv.y - a.uv.y) * t}};
}
}  // namespace

void DrawContext::Triangles(const Vector3* pos, const Color* col, const Vector2* uv, size_t n, const int* idx,
                            size_t ni, const Texture* texture, BlendMode blend, Color tint) {
    // Leaves before Begin, so an empty mesh opens no batch.
    if (n == 0 || ni < 3) return;
    viewScratch_.resize(n);
    bool allInFront = true;
    for (size_t i = 0; i < n; ++i) {
        viewScratch_[i] = view.MultiplyPoint3x4(pos[i]);
        if (viewScratch_[i].z < nearPlane) allInFront = false;
    }
    auto emitVertex = [&](Vector3 viewPoint, Color c, Vector2 t) {
        Vector3 s = ProjectView(viewPoint);
        // Tinting comes before the clamp in ColorByte, so a tint above 1 can brighten: 0.25 * 2 =
        // 0.5, stored as 128.
        Color k = c * tint;
        out.vertices.push_back({s.x, s.y, ColorByte(k.r), ColorByte(k.g), ColorByte(k.b), ColorByte(k.a), t.x, t.y});
    };
    int base = out.Begin(texture, blend);
    size_t before = out.indices.size();
    if (allInFront) {
        // All n vertices go in, in input order, so input index i becomes base + i and shared
        // corners stay shared.
        for (size_t i = 0; i < n; ++i) emitVertex(viewScratch_[i], col ? col[i] : Color::white(), uv ? uv[i] : Vector2{});
        for (size_t k = 0; k + 2 < ni; k += 3) {
            int a = idx[k], b = idx[k + 1], c = idx[k + 2];
            if (a < 0 || b < 0 || c < 0 || a >= static_cast<int>(n) || b >= static_cast<int>(n) || c >= static_cast<int>(n))
                continue;
            out.indices.push_back(base + a);
            out.indices.push_back(base + b);
            out.indices.push_back(base + c);
        }
    } else {
        // Clip each triangle against the near plane, then fan the polygon.
        for (size_t k = 0; k + 2 < ni; k += 3) {
            ClipVertex in[3];
            bool ok = true;
            for (int j = 0; j < 3; ++j) {
                int i = idx[k + j];
                if (i < 0 || i >= static_cast<int>(n)) { ok = false; break; }
                in[j] = {viewScratch_[i], col ? col[i] : Color::white(), uv ? uv[i] : Vector2{}};
            }
            if (!ok) continue;
            // Four slots are enough: one corner beyond the near plane gives 3 points, two give 4,
            // three give 3.
            ClipVertex poly[4];
            int count = 0;
            for (int j = 0; j < 3; ++j) {
                const ClipVertex& a = in[j];
                const ClipVertex& b = in[(j + 1) % 3];
                bool aIn = a.p.z >= nearPlane, bIn = b.p.z >= nearPlane;
                if (aIn) poly[count++] = a;
                // The two ends lie on different sides, so their depths differ and the divisor is
                // not zero. With near 0.3 and depths 0.1 and 0.5, t = 0.2 / 0.4 = 0.5.
                if (aIn != bIn) poly[count++] = Mix(a, b, (nearPlane - a.p.z) / (b.p.z - a.p.z));
            }
            if (count < 3) continue;
            int first = static_cast<int>(out.vertices.size());
            for (int j = 0; j < count; ++j) emitVertex(poly[j].p, poly[j].c, poly[j].uv);
            for (int j = 1; j + 1 < count; ++j) {
                out.indices.push_back(first);
                out.indices.push_back(first + j);
                out.indices.push_back(first + j + 1);
            }
        }
    }
    if (texture) WrapTextureCoordinates(before);
    // Counted after wrapping, which may replace the indices added here by more or fewer.
    out.batches.back().indexCount += static_cast<uint32_t>(out.indices.size() - before);
}

// Texture coordinates outside 0..1 repeat the texture: such triangles are cut along the cell
// lines of the texture grid and each piece is moved back into 0..1 (SDL wants them inside).
void DrawContext::WrapTextureCoordinates(size_t firstIndex) {
    // Slack for rounding: a coordinate of 1.00005 is clamped to 1 instead of having its triangle
    // cut at the cell line.
    const float eps = 1e-4f;
    bool outside = false;
    for (size_t i = firstIndex; i < out.indices.size() && !outside; ++i) {
        const DrawVertex& v = out.vertices[out.indices[i]];
        outside = v.u < -eps || v.u > 1 + eps || v.v < -eps || v.v > 1 + eps;
    }
    if (!outside) {
        for (size_t i = firstIndex; i < out.indices.size(); ++i) {
            DrawVertex& v = out.vertices[out.indices[i]];
            v.u = Mathf::Clamp01(v.u);
            v.v = Mathf::Clamp01(v.v);
        }
        return;
    }
    // The corners are copied out, three per triangle, before the index tail is rebuilt, because
    // the loop below appends to out.vertices and may move its storage.
    std::vector<int> tris(out.indices.begin() + static_cast<long>(firstIndex), out.indices.end());
    out.indices.resize(firstIndex);
    std::vector<DrawVertex> source;
    source.reserve(tris.size());
    for (int i : tris) source.push_back(out.vertices[i]);
    for (int i : tris) out.vertices[i].u = out.vertices[i].v = 0;  // no longer drawn
    auto lerp = [](const DrawVertex& a, const DrawVertex& b, float t) {
        auto mix8 = [t](uint8_t x, uint8_t y) { return static_cast<uint8_t>(std::lround(x + (y - x) * t)); };
        return DrawVertex{a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t, mix8(a.r, b.r), mix8(a.g, b.g), mix8(a.b, b.b),
                          mix8(a.a, b.a), a.u + (b.u - a.u) * t, a.v + (b.v - a.v) * t};
    };
    for (size_t k = 0; k + 2 < tris.size(); k += 3) {
        DrawVertex t[3] = {source[k], source[k + 1], source[k + 2]};
        float u0 = std::min({t[0].u, t[1].u, t[2].u}), u1 = std::max({t[0].u, t[1].u, t[2].u});
        float v0 = std::min({t[0].v, t[1].v, t[2].v}), v1 = std::max({t[0].v, t[1].v, t[2].v});
        // The cells spanned by the triangle's box; eps keeps an edge on a grid line from claiming
        // the next cell. u from 0.5 to 2.5 gives cells 0 to 2; u from 0 to 2 gives 0 and 1, as
        // ceil(1.9999) - 1 = 1.
        int cu0 = static_cast<int>(std::floor(u0 + eps)), cu1 = static_cast<int>(std::ceil(u1 - eps)) - 1;
        int cv0 = static_cast<int>(std::floor(v0 + eps)), cv1 = static_cast<int>(std::ceil(v1 - eps)) - 1;
        if ((cu1 - cu0 + 1) * (cv1 - cv0 + 1) > 256) continue;  // absurd tiling: drop it
        for (int cu = cu0; cu <= cu1; ++cu)
            for (int cv = cv0; cv <= cv1; ++cv) {
                std::vector<DrawVertex> poly(t, t + 3), next;
                // Clip to cu <= u <= cu + 1 and cv <= v <= cv + 1.
                for (int side = 0; side < 4 && !poly.empty(); ++side) {
                    next.clear();
                    // Signed distance to the side, positive inside. For the upper u side of cell
                    // 0, u = 0.5 and 1.5 give 0.5 and -0.5, so the cut is at t = 0.5 / 1 = 0.5,
                    // where u = 1.
                    auto value = [&](const DrawVertex& d) {
                        switch (side) {
                            case 0: return d.u - cu;
                            case 1: return (cu + 1) - d.u;
                            case 2: return d.v - cv;
                            default: return (cv + 1) - d.v;
                        }
                    };
                    for (size_t i = 0; i < poly.size(); ++i) {
                        const DrawVertex& a = poly[i];
                        const DrawVertex& b = poly[(i + 1) % poly.size()];
                        float va = value(a), vb = value(b);
                        if (va >= 0) next.push_back(a);
                        if ((va >= 0) != (vb >= 0)) next.push_back(lerp(a, b, va / (va - vb)));
                    }
                    poly.swap(next);
                }
                if (poly.size() < 3) continue;
                int first = static_cast<int>(out.vertices.size());
                for (DrawVertex d : poly) {
                    // u = 2.25 in cell 2 becomes 0.25; the clamp takes off rounding left by the
                    // cut.
                    d.u = Mathf::Clamp01(d.u - cu);
                    d.v = Mathf::Clamp01(d.v - cv);
                    out.vertices.push_back(d);
                }
                for (size_t i = 1; i + 1 < poly.size(); ++i) {
                    out.indices.push_back(first);
                    out.indices.push_back(first + static_cast<int>(i));
                    out.indices.push_back(first + static_cast<int>(i) + 1);
                }
            }
    }
}

}  // namespace tw
