#pragma once
// Interface pictures. UiImage (content name "Image") draws a flat shape with soft edges, or a
// texture, whole or filled part-way (health bars, timers, radial progress). RawImage draws a
// texture through a uv rectangle.
#include <memory>
#include <string>
#include <vector>

#include "platform/gui/graphic.h"

namespace tw {

class Texture;

enum class ImageShape { Rectangle, RoundedRectangle, Circle, Capsule };
TW_ENUM(ImageShape, Rectangle, RoundedRectangle, Circle, Capsule)
enum class ImageType { Simple, Filled };
TW_ENUM(ImageType, Simple, Filled)
enum class FillMethod { Horizontal, Vertical, Radial360 };
TW_ENUM(FillMethod, Horizontal, Vertical, Radial360)

// A texture looked up by name once per name change (a missing one is reported once).
class TextureSlot {
public:
    const Texture* Get(const std::string& name);

private:
    std::string name_;
    std::shared_ptr<Texture> texture_;
};

class UiImage : public Graphic {
public:
    ImageShape shape = ImageShape::Rectangle;
    float cornerRadius = 16.0f;  // interface units, RoundedRectangle
    float outlineWidth = 0.0f;   // interface units, drawn inside the edge
    Color outlineColor = Color::black();
    std::string texture;  // content/textures/NAME.png or a registered texture; empty: flat colour
    ImageType type = ImageType::Simple;
    FillMethod fillMethod = FillMethod::Horizontal;
    // Horizontal: 0 left, 1 right. Vertical: 0 bottom, 1 top. Radial360: 0 bottom, 1 right,
    // 2 top, 3 left.
    int fillOrigin = 0;
    float fillAmount = 1.0f;
    bool fillClockwise = true;
    bool preserveAspect = false;

    // The outline of the shape in local units (counter-clockwise), before any fill.
    void ShapeOutline(const Rect& r, float pixelsPerUnit, std::vector<Vector2>& out) const;
    // The rectangle drawn in: the object's, or fitted to the texture (or a square) keeping aspect.
    Rect DrawRect(const Texture* tex) const;

    void Populate(GuiPainter& painter, Color color, Color modulate) override;
    bool drawsWhenClear() const override { return outlineWidth > 0 && outlineColor.a > 0; }
    void Fields(FieldVisitor& v) override;

private:
    void Emit(GuiPainter& p, const std::vector<Vector2>& outline, const Rect& r, Color color, const Texture* tex);
    TextureSlot tex_;
    std::vector<Vector2> outer_, inner_, work_;
};

class RawImage : public Graphic {
public:
    std::string texture;
    Rect uvRect{0, 0, 1, 1};  // from the bottom-left of the texture
    void Populate(GuiPainter& painter, Color color, Color modulate) override;
    void Fields(FieldVisitor& v) override;

private:
    TextureSlot tex_;
};

}  // namespace tw
