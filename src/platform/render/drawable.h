#pragma once
// Drawable: the base of everything a camera draws. Cameras draw, back to front, by sorting layer,
// then order in layer, then distance (far first). A drawable is drawn when it is enabled, its
// object is active, the camera's culling mask has its layer, and its bounds touch the view.
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/base/rect.h"
#include "platform/render/draw_list.h"
#include "platform/render/material.h"
#include "platform/scene/component.h"

namespace tw {

// Sorting layers by name: "sortingLayers" in project.json, else Background, Default, Foreground, UI.
namespace SortingLayers {
int IndexOf(std::string_view name);  // -1 when unknown
const std::vector<std::string>& All();
void Define(std::vector<std::string> names);
}  // namespace SortingLayers

class Drawable : public Behaviour {
public:
    std::string sortingLayerName = "Default";
    int sortingOrder = 0;
    std::shared_ptr<Material> sharedMaterial;

    // This drawable's own copy of its material (made on first call); the shared one is untouched.
    Material* material();
    Color tint() const { return sharedMaterial ? sharedMaterial->color() : Color::white(); }
    BlendMode blend() const { return sharedMaterial ? sharedMaterial->blend : BlendMode::Alpha; }
    int sortingLayerIndex() const;

    // World-space box of what it draws; cameras skip drawables whose box is out of view.
    virtual Bounds bounds() const = 0;
    virtual void Draw(DrawContext& ctx) = 0;
    // Distance used to order drawables of the same layer and order (larger draws first).
    virtual float SortDepth(const DrawContext& ctx) const { return ctx.Depth(bounds().center); }
    // Drawn by some camera in the last rendered frame.
    bool isVisible() const { return visibleFrame_ >= 0 && visibleFrame_ == lastRenderedFrame_; }

    void Fields(FieldVisitor& v) override;
    // Subclasses that override these must call them.
    void OnEnable() override;
    void OnDisable() override;
    Drawable();
    ~Drawable() override;

    // Every enabled drawable, in the order they were enabled (ties in the draw order keep it).
    static const std::vector<Drawable*>& All();

private:
    friend class Renderer;
    friend struct DrawableRegistry;
    int registrySlot_ = -1;  // index in the registry's list, -1 when not in it
    int visibleFrame_ = -1;
    bool ownsMaterial_ = false;
    static inline int lastRenderedFrame_ = -2;
};

}  // namespace tw
