#include "dressing/scenery_textures.h"

#include <cmath>
#include <cstdint>

#include "platform/base/color.h"

namespace tw {

namespace {
// A repeatable pseudo-random value in [0, 1) for a pixel: the same texture on every machine.
float Hash(int x, int y, uint32_t seed) {
    uint32_t h = static_cast<uint32_t>(x) * 374761393u + static_cast<uint32_t>(y) * 668265263u + seed * 2246822519u;
    h = (h ^ (h >> 13)) * 1274126177u;
    h ^= h >> 16;
    return static_cast<float>(h & 0xFFFFFFu) / static_cast<float>(0x1000000u);
}

void Put(Image& img, int x, int y, Color c) {
    uint8_t* p = img.At(x, y);
    auto byte = [](float v) { return static_cast<uint8_t>(Mathf::Clamp01(v) * 255.0f + 0.5f); };
    p[0] = byte(c.r);
    p[1] = byte(c.g);
    p[2] = byte(c.b);
    p[3] = byte(c.a);
}

Color Hex(uint32_t rgb, float a = 1.0f) {
    return {((rgb >> 16) & 0xFF) / 255.0f, ((rgb >> 8) & 0xFF) / 255.0f, (rgb & 0xFF) / 255.0f, a};
}

// Depth d runs 0 at the surface to 1 at the floor.
template <class Fn>
Image Paint(int w, int h, Fn&& colourAt) {
    Image img(w, h);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) Put(img, x, y, colourAt(x, y, static_cast<float>(y) / static_cast<float>(h - 1)));
    return img;
}

Image Water() {
    const Color top = Hex(0x5FC8E8, 0.80f), mid = Hex(0x2E8FC4, 0.86f), deep = Hex(0x1B5C92, 0.94f);
    return Paint(4, 128, [&](int, int y, float d) {
        Color c = d < 0.35f ? Color::Lerp(top, mid, d / 0.35f) : Color::Lerp(mid, deep, (d - 0.35f) / 0.65f);
        // Two faint bands of light just under the surface.
        float band = std::exp(-std::pow((d - 0.10f) / 0.025f, 2.0f)) * 0.10f +
                     std::exp(-std::pow((d - 0.22f) / 0.03f, 2.0f)) * 0.06f;
        (void)y;
        return Color{c.r + band, c.g + band, c.b + band, c.a};
    });
}

Image Sand() {
    const Color top = Hex(0xE8C886), bottom = Hex(0xB98B4E);
    return Paint(16, 128, [&](int x, int y, float d) {
        Color c = Color::Lerp(top, bottom, d);
        float n = Hash(x, y, 7);
        if (n < 0.10f) c = c * 0.82f;                  // dark grains
        else if (n > 0.93f) c = c + Color{0.08f, 0.07f, 0.05f, 0.0f};  // light grains
        // Faint strata.
        float strata = 0.04f * std::sin(d * 40.0f);
        c = c + Color{strata, strata * 0.8f, strata * 0.5f, 0.0f};
        c.a = 1.0f;
        return c;
    });
}

// A pool's texture is stretched over every quad of its surface, side by side, so only what
// changes with depth lines up from quad to quad: lava and acid vary by row, not by column.
Image Lava() {
    const Color top = Hex(0xFFE066), mid = Hex(0xFF7A1A), deep = Hex(0x9E1F10), crust = Hex(0x4A120C);
    return Paint(2, 128, [&](int, int y, float d) {
        Color c = d < 0.22f ? Color::Lerp(top, mid, d / 0.22f) : Color::Lerp(mid, deep, (d - 0.22f) / 0.78f);
        // Dark seams of cooling crust drifting in the melt, closer together further down.
        float seam = std::sin(d * (18.0f + 22.0f * d)) * 0.5f + 0.5f;
        float k = std::pow(seam, 10.0f) * (0.25f + 0.55f * d);
        c = Color::Lerp(c, crust, k);
        // A hot glow just under the skin.
        float glow = std::exp(-std::pow((d - 0.05f) / 0.05f, 2.0f)) * 0.25f;
        (void)y;
        return Color{c.r + glow, c.g + glow * 0.8f, c.b + glow * 0.3f, 1.0f};
    });
}

Image Acid() {
    const Color top = Hex(0xC8F760, 0.90f), mid = Hex(0x74CF32, 0.92f), deep = Hex(0x2D7420, 0.96f);
    return Paint(2, 128, [&](int, int, float d) {
        Color c = d < 0.3f ? Color::Lerp(top, mid, d / 0.3f) : Color::Lerp(mid, deep, (d - 0.3f) / 0.7f);
        // Murky layers, and a bright scum just under the surface.
        float layer = (std::sin(d * 31.0f) * 0.5f + 0.5f) * 0.06f;
        float scum = std::exp(-std::pow((d - 0.06f) / 0.04f, 2.0f)) * 0.18f;
        return Color{c.r - layer + scum, c.g - layer * 0.5f + scum, c.b - layer + scum * 0.4f, c.a};
    });
}

std::vector<std::shared_ptr<Texture>>& Kept() {
    static auto* kept = new std::vector<std::shared_ptr<Texture>>();
    return *kept;
}
}  // namespace

namespace SceneryTextures {

const std::vector<std::string>& Names() {
    static const std::vector<std::string> names = {"SceneryWater", "ScenerySand", "SceneryLava", "SceneryAcid"};
    return names;
}

void Register() {
    if (!Kept().empty()) return;
    Kept().push_back(Texture::Create(Water(), "SceneryWater"));
    Kept().push_back(Texture::Create(Sand(), "ScenerySand"));
    Kept().push_back(Texture::Create(Lava(), "SceneryLava"));
    Kept().push_back(Texture::Create(Acid(), "SceneryAcid"));
}

}  // namespace SceneryTextures
}  // namespace tw
