#pragma once
// Layers and tags by name, as the project file defines them.
#include <cstdint>
#include <initializer_list>
#include <string>
#include <string_view>
#include <vector>

namespace tw {

namespace Layers {
inline constexpr int kMaxLayers = 32;
void Define(std::vector<std::string> names);  // index = layer number; empty names are unused
int NameToLayer(std::string_view name);        // -1 when unknown
const std::string& LayerToName(int layer);     // empty when unused
const std::vector<std::string>& All();
void ResetToDefaults();  // the engine's built-in names, as before any project file
}  // namespace Layers

// A set of layers, one bit each.
struct LayerMask {
    uint32_t value = 0;
    constexpr LayerMask() = default;
    constexpr explicit LayerMask(uint32_t v) : value(v) {}
    constexpr bool Contains(int layer) const { return layer >= 0 && layer < 32 && (value >> layer) & 1u; }
    static LayerMask GetMask(std::initializer_list<std::string_view> names);  // unknown names are left out
    static constexpr LayerMask Everything() { return LayerMask(0xFFFFFFFFu); }
};

namespace Tags {
void Define(std::vector<std::string> names);  // "Untagged" is always defined
bool Exists(std::string_view tag);
const std::vector<std::string>& All();
void ResetToDefaults();
}  // namespace Tags

}  // namespace tw
