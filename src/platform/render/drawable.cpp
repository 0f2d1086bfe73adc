#include "platform/render/drawable.h"

#include <algorithm>

#include "platform/base/log.h"
#include "platform/scene/game_object.h"

namespace tw {

namespace SortingLayers {
namespace {
std::vector<std::string>& Names() {
    static std::vector<std::string> n{"Background", "Default", "Foreground", "UI"};
    return n;
}
}  // namespace
int IndexOf(std::string_view name) {
    const auto& n = Names();
    for (size_t i = 0; i < n.size(); ++i)
        if (n[i] == name) return static_cast<int>(i);
    return -1;
}
const std::vector<std::string>& All() { return Names(); }
void Define(std::vector<std::string> names) {
    if (std::find(names.begin(), names.end(), "Default") == names.end()) names.insert(names.begin(), "Default");
    Names() = std::move(names);
}
}  // namespace SortingLayers

namespace {
// Never destroyed: a scene torn down at exit (one kept in a static) still takes its drawables out.
std::vector<Drawable*>& Registry() {
    static auto* all = new std::vector<Drawable*>();
    return *all;
}
}  // namespace

const std::vector<Drawable*>& Drawable::All() { return Registry(); }

void Drawable::OnEnable() {
    auto& r = Registry();
    if (std::find(r.begin(), r.end(), this) == r.end()) r.push_back(this);
}

void Drawable::OnDisable() {
    auto& r = Registry();
    r.erase(std::remove(r.begin(), r.end(), this), r.end());
}

Material* Drawable::material() {
    if (!ownsMaterial_) {
        sharedMaterial = sharedMaterial ? sharedMaterial->Clone() : std::make_shared<Material>("Default (Instance)");
        ownsMaterial_ = true;
    }
    return sharedMaterial.get();
}

int Drawable::sortingLayerIndex() const {
    int i = SortingLayers::IndexOf(sortingLayerName);
    return i < 0 ? SortingLayers::IndexOf("Default") : i;
}

void Drawable::Fields(FieldVisitor& v) {
    Behaviour::Fields(v);
    v("sortingLayerName", sortingLayerName);
    v("sortingOrder", sortingOrder);
    std::shared_ptr<Material> before = sharedMaterial;
    VisitMaterial(v, "material", sharedMaterial);
    if (sharedMaterial != before) ownsMaterial_ = sharedMaterial && sharedMaterial->assetName().empty();
}

}  // namespace tw
