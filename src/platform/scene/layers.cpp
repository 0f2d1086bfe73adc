/*
 * Keeps the project's layer and tag names in two lists that start out as copies of the built-in
 * ones. Define replaces a whole list, ResetToDefaults restores it, and lookups go by position for
 * layers and by presence for tags.
 */
#include "platform/scene/layers.h"

#include <algorithm>

namespace tw {
namespace {
const std::vector<std::string> kDefaultLayers = {"Default", "TransparentFX", "Ignore Raycast", "", "Water", "UI"};
const std::vector<std::string> kDefaultTags = {"Untagged", "MainCamera", "Player"};
std::vector<std::string>& LayerNames() {
    static std::vector<std::string> names = kDefaultLayers;
    return names;
}
std::vector<std::string>& TagNames() {
    static std::vector<std::string> names = kDefaultTags;
    return names;
}
}  // namespace

namespace Layers {
void Define(std::vector<std::string> names) {
    // Names past the limit are dropped, which keeps the shift in GetMask within 32 bits.
    if (names.size() > kMaxLayers) names.resize(kMaxLayers);
    LayerNames() = std::move(names);
}
int NameToLayer(std::string_view name) {
    // An empty name marks an unused slot, so it must not match one: by default slot 3 is empty and
    // "Water" is 4.
    if (name.empty()) return -1;
    const auto& n = LayerNames();
    for (size_t i = 0; i < n.size(); ++i)
        if (n[i] == name) return static_cast<int>(i);
    return -1;
}
const std::string& LayerToName(int layer) {
    static const std::string empty;
    const auto& n = LayerNames();
    return layer >= 0 && layer < static_cast<int>(n.size()) ? n[layer] : empty;
}
const std::vector<std::string>& All() { return LayerNames(); }
void ResetToDefaults() { LayerNames() = kDefaultLayers; }
}  // namespace Layers

LayerMask LayerMask::GetMask(std::initializer_list<std::string_view> names) {
    LayerMask m;
    // With the default names, "Default" and "UI" give bits 0 and 5, so the value is 1 + 32 = 33.
    for (auto n : names)
        if (int l = Layers::NameToLayer(n); l >= 0) m.value |= 1u << l;
    return m;
}

namespace Tags {
void Define(std::vector<std::string> names) {
    // New game objects carry "Untagged", so the list must contain it; it goes in front when the
    // caller left it out.
    if (std::find(names.begin(), names.end(), "Untagged") == names.end()) names.insert(names.begin(), "Untagged");
    TagNames() = std::move(names);
}
bool Exists(std::string_view tag) {
    const auto& n = TagNames();
    return std::find(n.begin(), n.end(), tag) != n.end();
}
const std::vector<std::string>& All() { return TagNames(); }
void ResetToDefaults() { TagNames() = kDefaultTags; }
}  // namespace Tags

}  // namespace tw
