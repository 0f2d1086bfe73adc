#pragma once
// Something the interface draws: a colour, whether it takes touches, and its place in the draw
// order (hierarchy order under its canvas: later siblings on top). A plain Graphic draws
// nothing: it is a touch area.
#include "platform/base/color.h"
#include "platform/gui/canvas.h"

namespace tw {

class GuiPainter;

class Graphic : public Behaviour {
public:
    Color color = Color::white();
    bool raycastTarget = true;  // "receives touches"

    // The colour with the control's state tint and every group fade above it applied.
    Color DrawColor() const;
    Canvas* canvas() const;
    // The state tint a control sets on its target graphic (white when none).
    Color tint() const { return tint_; }
    void SetTint(Color c) { tint_ = c; }

    // Emits this graphic's triangles. `color` is the final colour; `modulate` is what multiplied
    // it (tint and group alpha), for parts with colours of their own (outlines).
    virtual void Populate(GuiPainter& painter, Color color, Color modulate) {}
    // Drawn even when its own colour is fully clear (parts with colours of their own).
    virtual bool drawsWhenClear() const { return false; }
    void Fields(FieldVisitor& v) override;

private:
    Color tint_ = Color::white();
};

}  // namespace tw
