/*
 * Lets a FieldVisitor read or replace a layer mask as a list of names: the mask is unpacked into
 * layer numbers, offered as an enum list, and packed again if the visitor changed it.
 */
#include "platform/render/layer_field.h"

#include <vector>

namespace tw {
namespace {
// Negative, so neither can be mistaken for a layer number, 0 to 31.
constexpr long long kEverything = -1;
constexpr long long kNothing = -2;

EnumInfo LayerInfo() {
    EnumInfo info;
    info.typeName = "layer";
    info.members.emplace_back("Everything", kEverything);
    info.members.emplace_back("Nothing", kNothing);
    const auto& all = Layers::All();
    for (size_t i = 0; i < all.size(); ++i)
        if (!all[i].empty()) info.members.emplace_back(all[i], static_cast<long long>(i));
    return info;
}

struct LayerList final : ListAccess {
    std::vector<long long>& items;
    const EnumInfo& info;
    LayerList(std::vector<long long>& i, const EnumInfo& e) : items(i), info(e) {}
    size_t Size() const override { return items.size(); }
    // Slots added by the visitor start as Nothing, which sets no bit.
    void Resize(size_t n) override { items.resize(n, kNothing); }
    void VisitElement(FieldVisitor& v, size_t i) override { v.Enum("", items[i], info); }
};
}  // namespace

void VisitLayerMask(FieldVisitor& v, const char* name, LayerMask& mask) {
    EnumInfo info = LayerInfo();
    std::vector<long long> items;
    if (mask.value == 0xFFFFFFFFu) {
        items.push_back(kEverything);
    } else {
        for (int i = 0; i < 32; ++i)
            if (mask.Contains(i)) items.push_back(i);
        if (items.empty()) items.push_back(kNothing);
    }
    std::vector<long long> before = items;
    LayerList access(items, info);
    v.List(name, access);
    if (items == before) return;
    uint32_t out = 0;
    for (long long l : items) {
        // Everything wins wherever it stands in the list, and Nothing adds no bit. Layers 0 and 5
        // give 0x21.
        if (l == kEverything) out = 0xFFFFFFFFu;
        else if (l >= 0 && l < 32) out |= 1u << l;
    }
    mask.value = out;
}

}  // namespace tw
