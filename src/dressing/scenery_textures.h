#pragma once
// The textures the liquid pools are drawn with, painted in code and registered by name so
// materials in content can use them: "SceneryWater" (translucent, lighter towards the top),
// "ScenerySand" (grainy), "SceneryLava" (glowing, with dark crust) and "SceneryAcid" (green,
// with bubbles). Images run top (the liquid's surface) to bottom (its floor).
#include <memory>
#include <string>
#include <vector>

#include "platform/render/texture.h"

namespace tw {

namespace SceneryTextures {
// Paints and registers them (once); they live for the run.
void Register();
// Every name Register makes.
const std::vector<std::string>& Names();
}  // namespace SceneryTextures

}  // namespace tw
