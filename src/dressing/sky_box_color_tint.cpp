/*
 * Turns a tile's names and gradients into textures on demand. SideTexture and TopTexture each
 * resolve once and keep the result, null included, until Fields runs again and clears both.
 * Resolve prefers painting whenever the gradient has colour keys, and otherwise looks the name up.
 * Painted textures are shared between tiles through one static table keyed by name.
 */
#include "dressing/sky_box_color_tint.h"

#include <algorithm>
#include <map>

namespace tw {

namespace {
// Weak pointers, so the table keeps no texture alive by itself. An expired entry stays until its
// name is painted again and overwrites it.
std::map<std::string, std::weak_ptr<Texture>, std::less<>>& PaintedTextures() {
    static std::map<std::string, std::weak_ptr<Texture>, std::less<>> m;
    return m;
}
uint8_t ColorByteOf(float c) { return static_cast<uint8_t>(Mathf::Clamp01(c) * 255.0f + 0.5f); }
}  // namespace

void SkyBoxColorTint::Fields(FieldVisitor& v) {
    Component::Fields(v);
    v("SkyboxTex", SkyboxTex);
    v("SkyboxTopTex", SkyboxTopTex);
    v("sideGradient", sideGradient);
    v("topGradient", topGradient);
    v("gradientHeight", gradientHeight);
    // Changed values take effect at the next request.
    sideDone_ = topDone_ = false;
    side_.reset();
    top_.reset();
}

std::shared_ptr<Texture> SkyBoxColorTint::Painted(const std::string& name, const Gradient& gradient, int height) {
    auto& painted = PaintedTextures();
    // A live texture of that name is returned as it is, ignoring this call's gradient and height:
    // the first painter decides. Unnamed textures are never shared.
    if (!name.empty())
        if (auto it = painted.find(name); it != painted.end())
            if (auto t = it->second.lock()) return t;
    // At least two rows, or the division by height - 1 below would be by zero. With 128 rows, row
    // 0 takes the gradient at 1 and row 127 at 0.
    Image img(1, std::clamp(height, 2, 1024));
    for (int y = 0; y < img.height; ++y) {
        float t = static_cast<float>(y) / static_cast<float>(img.height - 1);
        // The gradient runs from the bottom of the sky (0) to its top (1).
        Color c = gradient.Evaluate(kFirstRowAtBottom ? t : 1.0f - t);
        uint8_t* p = img.At(0, y);
        p[0] = ColorByteOf(c.r);
        p[1] = ColorByteOf(c.g);
        p[2] = ColorByteOf(c.b);
        p[3] = ColorByteOf(c.a);
    }
    auto texture = Texture::Create(std::move(img), name);
    if (!name.empty()) painted[name] = texture;
    return texture;
}

std::shared_ptr<Texture> SkyBoxColorTint::Resolve(const std::string& name, const Gradient& gradient) {
    if (!gradient.colorKeys.empty()) return Painted(name, gradient, gradientHeight);
    if (name.empty()) return nullptr;
    return Texture::Find(name);
}

std::shared_ptr<Texture> SkyBoxColorTint::SideTexture() {
    if (!sideDone_) {
        side_ = Resolve(SkyboxTex, sideGradient);
        sideDone_ = true;
    }
    return side_;
}

std::shared_ptr<Texture> SkyBoxColorTint::TopTexture() {
    if (!topDone_) {
        // A top name that resolves to nothing gives null; only a tile with neither name nor
        // gradient borrows the side texture.
        bool own = !SkyboxTopTex.empty() || !topGradient.colorKeys.empty();
        top_ = own ? Resolve(SkyboxTopTex, topGradient) : SideTexture();
        topDone_ = true;
    }
    return top_;
}

}  // namespace tw
