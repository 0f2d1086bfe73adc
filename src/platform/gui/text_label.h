#pragma once
// An interface text label: what it says, in which language and font, how big, aligned how,
// wrapped or not. Drawn through the text system; `Outline` and `Shadow` on the same object add
// their effects.
#include <string>

#include "platform/gui/graphic.h"
#include "platform/gui/layout_group.h"

namespace tw {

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
    void Fields(FieldVisitor& v) override;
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
