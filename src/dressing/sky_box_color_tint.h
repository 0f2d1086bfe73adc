#pragma once
// One sky tile: the side and top textures the sky material shows while this tile is the nearest.
// A texture is taken by name (a registered texture or content/textures/NAME.png); when the tile
// gives a gradient for it, the texture is painted from that gradient instead (bottom of the sky
// at 0, top at 1) and registered under the name, so copies of the tile share it.
#include <memory>
#include <string>

#include "platform/anim/gradient.h"
#include "platform/render/texture.h"
#include "platform/scene/component.h"

namespace tw {

class SkyBoxColorTint : public Component {
public:
    // Editor data.
    std::string SkyboxTex;     // side texture
    std::string SkyboxTopTex;  // top texture; the side one when empty
    Gradient sideGradient;
    Gradient topGradient;
    int gradientHeight = 128;  // rows of a painted texture

    void Fields(FieldVisitor& v) override;

    // The textures, made or found on first use; null when neither a gradient nor a texture of
    // that name exists.
    std::shared_ptr<Texture> SideTexture();
    std::shared_ptr<Texture> TopTexture();

    // Where a painted texture starts. The sky draws an image the way meshes do, first row at
    // the top of the view, so painted sky textures start with the top of the sky.
    static constexpr bool kFirstRowAtBottom = false;

    // A texture painted from a gradient, shared by name while anything holds it.
    static std::shared_ptr<Texture> Painted(const std::string& name, const Gradient& gradient, int height);

private:
    std::shared_ptr<Texture> Resolve(const std::string& name, const Gradient& gradient);
    std::shared_ptr<Texture> side_, top_;
    bool sideDone_ = false, topDone_ = false;
};

}  // namespace tw
