#pragma once
// The sky: six sides drawn behind everything, from two colour sets mixed by the material float
// "_Blend" (0 = the first set, 1 = the second). Colours of the first set: "_UpColor",
// "_FrontColor" (the horizon), "_DownColor", "_LeftColor", "_RightColor", "_BackColor"; the
// second set adds "2" ("_UpColor2", ...). Sides without a colour take the front one; a second
// set that is missing takes the first. Textures "_FrontTex", "_LeftTex", "_RightTex", "_UpTex"
// (and "..2") are drawn over the colours, cross-faded the same way, with the image's first row
// at the top of the sky (as meshes show an image). "_Horizon" (0..1, default
// 0.4) is where the front colour sits in an orthographic view.
//
// On a camera's object with the camera clearing to its sky, it is that camera's sky; anywhere
// else it is drawn first by every camera that sees its layer.
#include "platform/render/drawable.h"

namespace tw {

class SkyBox final : public Drawable {
public:
    Bounds bounds() const override { return Bounds({0, 0, 0}, {1e9f, 1e9f, 1e9f}); }
    void Draw(DrawContext& ctx) override;
};

}  // namespace tw
