#pragma once
// Something the interface draws: a colour, whether it takes touches, and its place in the draw
// order (hierarchy order under its canvas: later siblings on top).
#include "platform/base/color.h"
#include "platform/gui/canvas.h"

namespace tw {

class Graphic : public Behaviour {
public:
    Color color = Color::white();
    bool raycastTarget = true;  // "receives touches"

    // The colour with every group fade above it applied.
    Color DrawColor() const;
    Canvas* canvas() const;
    void Fields(FieldVisitor& v) override;
};

}  // namespace tw
