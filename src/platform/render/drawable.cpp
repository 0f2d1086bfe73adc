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

// The list of enabled drawables. Each knows its slot, so enabling and disabling cost the same
// with ten drawables or ten thousand; a disabled one leaves a hole, and the holes are squeezed
// out in order (the draw order of ties is the order of enabling).
struct DrawableRegistry {
    std::vector<Drawable*> list;
    size_t holes = 0;
    size_t made = 0;  // drawables that exist, enabled or not

    // The list holds at most twice the enabled ones (holes included): room for twice all that
    // exist, grown as they are made, so that enabling never grows it in play.
    void Made() {
        ++made;
        if (list.capacity() < 2 * made) list.reserve(4 * made);
    }

    void Compact() {
        size_t keep = 0;
        for (Drawable* d : list) {
            if (!d) continue;
            d->registrySlot_ = static_cast<int>(keep);
            list[keep++] = d;
        }
        list.resize(keep);
        holes = 0;
    }
    void Add(Drawable* d) {
        if (d->registrySlot_ >= 0) return;
        d->registrySlot_ = static_cast<int>(list.size());
        list.push_back(d);
    }
    void Remove(Drawable* d) {
        if (d->registrySlot_ < 0) return;
        list[static_cast<size_t>(d->registrySlot_)] = nullptr;
        d->registrySlot_ = -1;
        // Squeezed once half is holes: the list stays at most twice the live count.
        if (++holes * 2 > list.size()) Compact();
    }
};

namespace {
// Never destroyed: a scene torn down at exit (one kept in a static) still takes its drawables out.
DrawableRegistry& Registry() {
    static auto* all = new DrawableRegistry();
    return *all;
}
}  // namespace

const std::vector<Drawable*>& Drawable::All() {
    auto& r = Registry();
    if (r.holes) r.Compact();
    return r.list;
}

void Drawable::OnEnable() { Registry().Add(this); }

void Drawable::OnDisable() { Registry().Remove(this); }

Drawable::Drawable() { Registry().Made(); }

// One destroyed without being disabled first must not stay listed.
Drawable::~Drawable() {
    Registry().Remove(this);
    --Registry().made;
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
