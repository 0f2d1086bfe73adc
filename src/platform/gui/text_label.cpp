/*
 * Turns a string into a picture through the text system and draws it as one quad aligned in the
 * object's rectangle. Populate gathers what shapes the picture into a pixel-sized style and a key,
 * and renders again only when the key changes. Placement is worked out on every call that finds a
 * rectangle, from the cached pixel sizes divided by pixelsPerUnit, so moving the object costs no
 * new picture.
 */
#include "platform/gui/text_label.h"

#include <cmath>

#include "platform/gui/gui_draw.h"
#include "platform/render/text/text.h"
#include "platform/render/texture.h"

namespace tw {

void Text::Fields(FieldVisitor& v) {
    Graphic::Fields(v);
    v("text", text);
    v("language", language);
    v("font", font);
    v("fontSize", fontSize);
    v("alignment", alignment);
    v("wrap", wrap);
    v("lineSpacing", lineSpacing);
    v("bold", bold);
}

void Outline::Fields(FieldVisitor& v) {
    Behaviour::Fields(v);
    v("effectColor", effectColor);
    v("effectDistance", effectDistance);
}

void Shadow::Fields(FieldVisitor& v) {
    Behaviour::Fields(v);
    v("effectColor", effectColor);
    v("effectDistance", effectDistance);
}

}  // namespace tw

namespace tw {

void Text::Populate(GuiPainter& p, Color color, Color modulate) {
    RectTransform* rt = RectTransformOf(gameObject());
    if (!rt) return;
    Rect r = rt->rect();
    float ppu = p.pixelsPerUnit();
    // The anchors are read as a grid of three columns, row by row from the top: value 5 gives
    // column 2 (right) and row 1 (middle).
    int col = static_cast<int>(alignment) % 3, row = static_cast<int>(alignment) / 3;
    TextStyle style;
    style.language = language;
    style.font = font;
    style.size = std::max(1.0f, fontSize * ppu);
    // With alpha fixed at 1 here, fading the label leaves the key unchanged.
    style.color = {this->color.r, this->color.g, this->color.b, 1.0f};  // alpha goes on the vertices
    style.align = col == 0 ? TextAlign::Left : col == 1 ? TextAlign::Center : TextAlign::Right;
    style.maxWidth = wrap ? std::max(1.0f, r.width * ppu) : 0.0f;
    style.lineSpacing = lineSpacing;
    style.bold = bold;
    if (auto* o = GetComponent<Outline>(); o && o->enabled()) {
        style.outlineWidth = o->effectDistance * ppu;
        style.outlineColor = o->effectColor;
    }
    if (auto* s = GetComponent<Shadow>(); s && s->enabled()) {
        // effectDistance has y up, so y is negated for the style: -2 at one pixel per unit becomes
        // 2.
        style.shadowOffset = {s->effectDistance.x * ppu, -s->effectDistance.y * ppu};
        style.shadowColor = s->effectColor;
    }
    auto q = [](float f) { return std::to_string(std::lround(f * 100.0f)); };
    auto qc = [&](Color c) { return q(c.r) + "," + q(c.g) + "," + q(c.b) + "," + q(c.a); };
    // Numbers enter as rounded hundredths, so a size going from 40 to 40.001 keeps the key and the
    // picture.
    std::string key = text + '\x1f' + language + '\x1f' + font + '\x1f' + q(style.size) + '\x1f' + q(style.maxWidth) +
                      '\x1f' + std::to_string(col) + (bold ? "b" : "") + q(lineSpacing) + '\x1f' + qc(style.color) +
                      '\x1f' + q(style.outlineWidth) + qc(style.outlineColor) + '\x1f' + q(style.shadowOffset.x) +
                      q(style.shadowOffset.y) + qc(style.shadowColor);
    if (key != key_) {
        // Only a change of what the picture shows asks the text system again.
        key_ = key;
        ++renders_;
        TextLayout layout;
        Image img = text.empty() ? Image() : TextSystem::Get().Render(text, style, &layout);
        imageSize_ = {static_cast<float>(img.width), static_cast<float>(img.height)};
        origin_ = layout.origin;
        layoutSize_ = {layout.width, layout.height};
        lineHeight_ = style.size * lineSpacing;
        if (!layout.lines.empty()) {
            const auto& last = layout.lines.back();
            // Right-to-left text ends at its left edge, so the caret goes there.
            float end = last.rightToLeft ? last.x : last.x + last.width;
            lastLineEnd_ = {end, last.top + lineHeight_};
        } else {
            // With no lines, the caret still gets the height of one line.
            lastLineEnd_ = {0, lineHeight_};
        }
        if (img.empty()) texture_.reset();
        else if (texture_) texture_->SetImage(std::move(img));
        else texture_ = Texture::Create(std::move(img));
    }
    // The box sits in the rectangle by the alignment; the picture sits around the box.
    float w = layoutSize_.x / ppu, h = (text.empty() ? lineHeight_ : layoutSize_.y) / ppu;
    // Each column moves the box by half the free space: width 100 and box 40 in column 1 give an
    // offset of 30.
    float left = r.xMin() + (r.width - w) * col * 0.5f;
    float top = r.yMax() - (r.height - h) * row * 0.5f;
    box_ = {left, top - h, w, h};
    float endX = text.empty() ? r.xMin() + r.width * col * 0.5f : left + lastLineEnd_.x / ppu;
    caretBottom_ = {endX, top - lastLineEnd_.y / ppu};
    caretHeight_ = lineHeight_ / ppu;
    if (!texture_) return;
    // origin_ is where the box's top-left corner lies inside the picture, measured down from its
    // top, so the quad starts that far left of and above the box.
    Rect quad{left - origin_.x / ppu, top + origin_.y / ppu - imageSize_.y / ppu, imageSize_.x / ppu, imageSize_.y / ppu};
    // The label's own colour is already in the picture; the vertices add the tint and the combined
    // alpha.
    Color vertex{modulate.r, modulate.g, modulate.b, modulate.a * this->color.a};
    p.Quad(quad, vertex, texture_.get(), {0, 0, 1, 1}, true);
    (void)color;
}

}  // namespace tw
