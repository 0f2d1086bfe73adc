/*
 * Draws the sky as vertex-coloured geometry near the far plane, with optional textures laid over
 * it. SkyBox::Draw and the renderer's camera clear both end in Renderer::DrawSky, which reads up
 * to two colour sets from the material and mixes them by its blend value. Orthographic cameras get
 * two colour bands filling the view; perspective cameras get a cube centred on their position. The
 * coloured base is submitted first because the textures blend over it.
 */
#include "platform/render/skybox.h"

#include <cmath>

#include "platform/render/camera.h"
#include "platform/render/renderer.h"
#include "platform/scene/transform.h"

namespace tw {

void SkyBox::Draw(DrawContext& ctx) {
    if (sharedMaterial) Renderer::DrawSky(ctx, *sharedMaterial);
}

namespace {
struct SkyColours {
    Color up, front, down, left, right, back;
};

SkyColours ColoursOf(const Material& m, const char* suffix) {
    auto get = [&](const char* base, Color fallback) {
        // The suffix picks the set: "_UpColor" with "2" reads "_UpColor2".
        std::string key = std::string(base) + suffix;
        return m.HasProperty(key) ? m.GetColor(key) : fallback;
    };
    SkyColours c;
    // Front is read first because the other sides fall back to it; a material that sets only the
    // front colour gets an even sky.
    c.front = get("_FrontColor", Color{0.55f, 0.78f, 0.95f, 1});
    c.up = get("_UpColor", c.front);
    c.down = get("_DownColor", c.front);
    c.left = get("_LeftColor", c.front);
    c.right = get("_RightColor", c.front);
    c.back = get("_BackColor", c.front);
    return c;
}

SkyColours Mix(const SkyColours& a, const SkyColours& b, float t) {
    return {Color::Lerp(a.up, b.up, t),     Color::Lerp(a.front, b.front, t), Color::Lerp(a.down, b.down, t),
            Color::Lerp(a.left, b.left, t), Color::Lerp(a.right, b.right, t), Color::Lerp(a.back, b.back, t)};
}

bool HasSecondSet(const Material& m) {
    for (const char* k : {"_FrontColor2", "_UpColor2", "_DownColor2", "_LeftColor2", "_RightColor2", "_BackColor2"})
        if (m.HasProperty(k)) return true;
    return false;
}
}  // namespace

void Renderer::DrawSky(DrawContext& ctx, const Material& m) {
    float blend = Mathf::Clamp01(m.GetFloat("_Blend"));
    SkyColours first = ColoursOf(m, "");
    // One colour of the second set is enough to switch mixing on; its missing sides then take that
    // set's own front colour, not those of the first set.
    SkyColours sky = HasSecondSet(m) ? Mix(first, ColoursOf(m, "2"), blend) : first;
    Color tint = m.color();
    const Camera& cam = ctx.camera;
    // Stays short of the far plane so the sky is not clipped: near 0.3 and far 1000 give about
    // 950.
    float dist = cam.nearClipPlane + (cam.farClipPlane - cam.nearClipPlane) * 0.95f;

    // p: top left, top right, bottom left, bottom right. The image's first row is the top of the
    // sky, as on meshes (the draw list counts texture rows from the top, like the image).
    auto texturedQuad = [&](const Vector3 (&p)[4], const std::shared_ptr<Texture>& tex, float alpha) {
        // A second texture at blend 0 adds no triangles.
        if (!tex || alpha <= 0.0f) return;
        const Color c[4] = {{1, 1, 1, alpha}, {1, 1, 1, alpha}, {1, 1, 1, alpha}, {1, 1, 1, alpha}};
        const Vector2 uv[4] = {{0, 0}, {1, 0}, {0, 1}, {1, 1}};
        const int idx[6] = {0, 2, 1, 2, 3, 1};
        ctx.Triangles(p, c, uv, 4, idx, 6, tex.get(), BlendMode::Alpha, tint);
    };

    if (cam.orthographic) {
        // The clamp keeps both bands from collapsing when the horizon is set to the very top or
        // bottom.
        float horizon = m.HasProperty("_Horizon") ? Mathf::Clamp(m.GetFloat("_Horizon"), 0.01f, 0.99f) : 0.4f;
        Vector3 p[6];
        const float ys[3] = {0.0f, horizon, 1.0f};
        // Rows run from the bottom of the view to the top, two points each, matching the colour
        // order down, front, up.
        for (int row = 0; row < 3; ++row) {
            p[row * 2] = cam.ViewportToWorldPoint({0, ys[row], dist});
            p[row * 2 + 1] = cam.ViewportToWorldPoint({1, ys[row], dist});
        }
        const Color c[6] = {sky.down, sky.down, sky.front, sky.front, sky.up, sky.up};
        const int idx[12] = {0, 2, 1, 2, 3, 1, 2, 4, 3, 4, 5, 3};
        ctx.Triangles(p, c, nullptr, 6, idx, 12, nullptr, BlendMode::Opaque, tint);
        // The rows above start at the bottom while texturedQuad wants the top first, hence points
        // 4 and 5 before 0 and 1.
        Vector3 q[4] = {p[4], p[5], p[0], p[1]};
        texturedQuad(q, m.GetTexture("_FrontTex"), 1.0f);  // the second fades in over the first
        texturedQuad(q, m.GetTexture("_FrontTex2"), blend);
        return;
    }

    // A cube around the camera; each side fades from the floor colour through its own colour at
    // the horizon to the zenith colour.
    float s = dist / std::sqrt(3.0f);
    // The cube moves with the camera but keeps to the world axes, so turning the camera looks
    // around the sky.
    Vector3 o = ctx.cameraPosition;
    struct Side {
        Vector3 a, b;  // the two bottom corners, left to right as seen from inside
        Color c;
        const char* tex;
    } sides[4] = {
        {{-s, 0, s}, {s, 0, s}, sky.front, "_FrontTex"},
        {{s, 0, s}, {s, 0, -s}, sky.right, "_RightTex"},
        {{s, 0, -s}, {-s, 0, -s}, sky.back, "_FrontTex"},
        {{-s, 0, -s}, {-s, 0, s}, sky.left, "_LeftTex"},
    };
    std::vector<Vector3> p;
    std::vector<Color> c;
    std::vector<int> idx;
    for (const Side& sd : sides) {
        // Each side adds its own six points, starting at 0, 6, 12 and 18. Sides cannot share them,
        // because their horizon colours differ at the common edges.
        int b = static_cast<int>(p.size());
        // The middle row sits at the camera's own height, which places the horizon at eye level.
        for (float y : {-s, 0.0f, s}) {
            p.push_back(o + Vector3{sd.a.x, y, sd.a.z});
            p.push_back(o + Vector3{sd.b.x, y, sd.b.z});
        }
        c.insert(c.end(), {sky.down, sky.down, sd.c, sd.c, sky.up, sky.up});
        for (int row = 0; row < 2; ++row) {
            int r0 = b + row * 2, r1 = r0 + 2;
            idx.insert(idx.end(), {r0, r1, r0 + 1, r1, r1 + 1, r0 + 1});
        }
    }
    // First of the lid points: four for the top, then four for the floor.
    int b = static_cast<int>(p.size());
    for (float y : {s, -s}) {
        p.insert(p.end(), {o + Vector3{-s, y, -s}, o + Vector3{s, y, -s}, o + Vector3{-s, y, s}, o + Vector3{s, y, s}});
        Color k = y > 0 ? sky.up : sky.down;
        c.insert(c.end(), {k, k, k, k});
    }
    // The floor is wound the opposite way to the top, as the camera sees them from opposite sides.
    idx.insert(idx.end(), {b, b + 2, b + 1, b + 2, b + 3, b + 1, b + 4, b + 5, b + 6, b + 6, b + 5, b + 7});
    ctx.Triangles(p.data(), c.data(), nullptr, p.size(), idx.data(), idx.size(), nullptr, BlendMode::Opaque, tint);
    // Only the four walls carry textures. The second one is drawn over the first at the blend's
    // alpha, so at 0.25 the first still shows through at three quarters where the second is
    // opaque.
    for (const Side& sd : sides) {
        Vector3 q[4] = {o + Vector3{sd.a.x, s, sd.a.z}, o + Vector3{sd.b.x, s, sd.b.z}, o + Vector3{sd.a.x, -s, sd.a.z},
                        o + Vector3{sd.b.x, -s, sd.b.z}};
        std::string second = std::string(sd.tex) + "2";
        texturedQuad(q, m.GetTexture(sd.tex), 1.0f);
        texturedQuad(q, m.GetTexture(second), blend);
    }
}

}  // namespace tw
