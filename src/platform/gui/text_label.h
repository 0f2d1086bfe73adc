#pragma once
// An interface text label: what it says, in which language and font, how big, aligned how,
// wrapped or not. Drawn through the text system; `Outline` and `Shadow` on the same object add
// their effects.
#include <memory>
#include <string>

#include "platform/gui/graphic.h"
#include "platform/gui/layout_group.h"

namespace tw {

class Texture;

class Text : public Graphic {
public:
    std::string text;
    std::string language = "en";  // chooses fonts and script rules (the localisation sets it)
    std::string font;             // a font family to prefer; empty: the language's default
    int fontSize = 40;            // interface units
    TextAnchor alignment = TextAnchor::UpperLeft;
    bool wrap = true;             // wrap at the rectangle's width
    float lineSpacing = 1.0f;
    bool bold = false;

    void SetText(std::string value) { text = std::move(value); }
    void Populate(GuiPainter& painter, Color color, Color modulate) override;
    bool drawsWhenClear() const override { return false; }
    void Fields(FieldVisitor& v) override;

    // What the last draw showed, in local units: the laid-out box (ink may reach outside it for
    // outlines and shadows) and where a caret after the last character goes.
    Rect lastBox() const { return box_; }
    Vector2 caretBottom() const { return caretBottom_; }
    float caretHeight() const { return caretHeight_; }
    int renderCount() const { return renders_; }  // times the text system was asked for a picture

private:
    std::string key_;
    std::shared_ptr<Texture> texture_;
    Vector2 imageSize_, origin_;  // pixels
    Vector2 layoutSize_;          // pixels
    Vector2 lastLineEnd_;         // pixels in the layout box: right end and bottom of the last line
    float lineHeight_ = 0;        // pixels
    Rect box_;
    Vector2 caretBottom_;
    float caretHeight_ = 0;
    int renders_ = 0;
};

class Outline : public Behaviour {
public:
    Color effectColor{0, 0, 0, 0.5f};
    float effectDistance = 2.0f;  // interface units
    void Fields(FieldVisitor& v) override;
};

class Shadow : public Behaviour {
public:
    Color effectColor{0, 0, 0, 0.5f};
    Vector2 effectDistance{2.0f, -2.0f};  // interface units, y up
    void Fields(FieldVisitor& v) override;
};

}  // namespace tw
