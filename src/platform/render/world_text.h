#pragma once
// Text placed in the world: drawn by the text system into a texture at the size it has on
// screen (so it stays sharp), and shown on a quad in the object's xy plane.
#include <memory>
#include <string>

#include "platform/render/drawable.h"
#include "platform/render/text/text.h"

namespace tw {

// Line alignment of world text (the text system's TextAlign, named for content).
enum class TextAnchorAlign { Left, Center, Right };
TW_ENUM(TextAnchorAlign, Left, Center, Right)

class WorldText : public Drawable {
public:
    std::string text;
    std::string language = "en";
    std::string font;
    float size = 0.5f;  // world units from one baseline to the next
    Color color = Color::white();
    TextAnchorAlign alignment = TextAnchorAlign::Center;
    Vector2 anchor{0.5f, 0.5f};  // which point of the text sits on the object (0,0 bottom left)
    float maxWidth = 0.0f;       // world units; 0 = no wrapping
    bool bold = false;
    float outlineWidth = 0.0f;   // in fractions of the size
    Color outlineColor = Color::black();

    // The size of the text in world units as last drawn (zero before).
    Vector2 worldSize() const { return worldSize_; }

    Bounds bounds() const override;
    void Draw(DrawContext& ctx) override;
    void Fields(FieldVisitor& v) override;

private:
    std::shared_ptr<Texture> texture_;
    std::string cacheKey_;
    Vector2 worldSize_{0, 0};
};

}  // namespace tw
