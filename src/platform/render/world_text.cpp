/*
 * Draws text on a quad by rendering it to a texture at roughly its on-screen pixel size. Draw
 * derives that size from the transform and the view, re-renders only when the cache key changes,
 * then scales the picture back to the object's units. The size it stores feeds bounds(), which has
 * to estimate until a first draw has happened.
 */
#include "platform/render/world_text.h"

#include <cmath>

#include "platform/base/log.h"
#include "platform/render/shape_builder.h"
#include "platform/scene/transform.h"

namespace tw {

namespace {
bool TextReady() {
    static int state = 0;  // 0 untried, 1 ready, 2 failed
    if (state == 0) {
        std::string error;
        state = TextSystem::Get().ready() || TextSystem::Get().Init(&error) ? 1 : 2;
        if (state == 2) Debug::LogError("world text: the text system is not available: " + error);
    }
    // Init is tried once here and its failure logged once, but text still appears if the system
    // becomes ready by other means.
    return state == 1 || TextSystem::Get().ready();
}
}  // namespace

// The guess counts bytes: 10 bytes at size 0.5 give 3 by 0.5. All four corners are transformed, so
// a rotated object is still enclosed, and the box is then widened by size in x and y.
Bounds WorldText::bounds() const {
    // Before the first draw the size is a guess from the text length.
    Vector2 s = worldSize_.x > 0 ? worldSize_ : Vector2{size * 0.6f * static_cast<float>(text.size()), size};
    if (maxWidth > 0) s.x = std::min(s.x, maxWidth);
    Matrix4x4 m = LocalToWorldMatrix(transform());
    Vector2 lo{-anchor.x * s.x, -anchor.y * s.y}, hi = lo + s;
    Bounds b(m.MultiplyPoint3x4({lo.x, lo.y, 0}), {0, 0, 0});
    b.Encapsulate(m.MultiplyPoint3x4({hi.x, lo.y, 0}));
    b.Encapsulate(m.MultiplyPoint3x4({lo.x, hi.y, 0}));
    b.Encapsulate(m.MultiplyPoint3x4({hi.x, hi.y, 0}));
    b.extents += Vector3{size, size, 0};
    return b;
}

void WorldText::Draw(DrawContext& ctx) {
    if (text.empty() || size <= 0 || !TextReady()) return;
    Matrix4x4 m = LocalToWorldMatrix(transform());
    // Geometric mean of the lengths of the x and y axes: scales of 2 and 8 give 4. A scale near
    // zero stops below, before it is divided by.
    float scale = std::sqrt(Vector3(m.m[0][0], m.m[1][0], m.m[2][0]).magnitude() *
                            Vector3(m.m[0][1], m.m[1][1], m.m[2][1]).magnitude());
    if (scale < 1e-6f) return;
    float unitsPerPixel = ctx.UnitsPerPixel(m.MultiplyPoint3x4({0, 0, 0})) / scale;  // local units
    // Whole pixel sizes keep the cache small while zooming.
    float px = std::round(Mathf::Clamp(size / unitsPerPixel, 4.0f, 256.0f));
    TextStyle style;
    style.language = language;
    style.font = font;
    style.size = px;
    style.color = Color::white();
    style.align = alignment == TextAnchorAlign::Left    ? TextAlign::Left
                  : alignment == TextAnchorAlign::Right ? TextAlign::Right
                                                        : TextAlign::Center;
    // Converts the wrap width to pixels: 3 units at size 0.5 and 100 px become 600.
    style.maxWidth = maxWidth > 0 ? maxWidth / size * px : 0.0f;
    style.bold = bold;
    style.outlineWidth = outlineWidth * px;
    style.outlineColor = outlineColor;
    // Any setting that changes the rendered picture has to feed this key, or the old texture stays
    // in use. The text colour is left out because it is applied through the vertex colours below.
    std::string key = text + '\x1f' + language + '\x1f' + font + '\x1f' + std::to_string(px) + '\x1f' +
                      std::to_string(static_cast<int>(alignment)) + '\x1f' + std::to_string(style.maxWidth) + '\x1f' +
                      (bold ? "b" : "") + std::to_string(style.outlineWidth) + '\x1f' +
                      std::to_string(outlineColor.r + outlineColor.g * 3 + outlineColor.b * 7 + outlineColor.a * 11);
    if (!texture_ || key != cacheKey_) {
        Image img = TextSystem::Get().Render(text, style);
        // The key is not updated, so the next draw tries again.
        if (img.empty()) return;
        if (texture_) texture_->SetImage(std::move(img));
        else texture_ = Texture::Create(std::move(img));
        cacheKey_ = key;
    }
    // Undoes the pixel scaling: 400 pixels at px 100 and size 0.5 are 2 units, before the object's
    // transform.
    float w = texture_->width() * size / px, h = texture_->height() * size / px;
    worldSize_ = {w, h};
    Vector2 lo{-anchor.x * w, -anchor.y * h};
    // Corners run top left, top right, bottom left, bottom right. Image rows start at the top, so
    // v = 0 belongs to the upper edge.
    const Vector3 p[4] = {m.MultiplyPoint3x4({lo.x, lo.y + h, 0}), m.MultiplyPoint3x4({lo.x + w, lo.y + h, 0}),
                          m.MultiplyPoint3x4({lo.x, lo.y, 0}), m.MultiplyPoint3x4({lo.x + w, lo.y, 0})};
    const Color c[4] = {color, color, color, color};
    const Vector2 uv[4] = {{0, 0}, {1, 0}, {0, 1}, {1, 1}};
    const int idx[6] = {0, 2, 1, 2, 3, 1};
    ctx.Triangles(p, c, uv, 4, idx, 6, texture_.get(), BlendMode::Alpha, tint());
}

// The texture, its key and the measured size are not visited, since Draw rebuilds them.
void WorldText::Fields(FieldVisitor& v) {
    Drawable::Fields(v);
    v("text", text);
    v("language", language);
    v("font", font);
    v("size", size);
    v("color", color);
    v("alignment", alignment);
    v("anchor", anchor);
    v("maxWidth", maxWidth);
    v("bold", bold);
    v("outlineWidth", outlineWidth);
    v("outlineColor", outlineColor);
}

}  // namespace tw
