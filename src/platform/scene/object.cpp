#include "platform/scene/object.h"

#include <vector>

namespace tw {
namespace {

struct Slot {
    Object* object = nullptr;
    uint32_t generation = 1;
};

struct Table {
    std::vector<Slot> slots{1};  // slot 0 stays empty
    std::vector<uint32_t> free;
    size_t live = 0;
};

// Never destroyed: objects of a scene kept in a static die after every ordinary static is gone,
// and each still gives its slot back.
Table& T() {
    static auto* t = new Table();
    return *t;
}

}  // namespace

Object::Object() {
    auto& t = T();
    uint32_t index;
    if (!t.free.empty()) {
        index = t.free.back();
        t.free.pop_back();
    } else {
        index = static_cast<uint32_t>(t.slots.size());
        t.slots.emplace_back();
    }
    t.slots[index].object = this;
    id_ = {index, t.slots[index].generation};
    ++t.live;
}

Object::~Object() {
    auto& t = T();
    auto& slot = t.slots[id_.index];
    slot.object = nullptr;
    if (++slot.generation == 0) slot.generation = 1;
    t.free.push_back(id_.index);
    --t.live;
}

namespace ObjectTable {
Object* Resolve(ObjectId id) {
    auto& t = T();
    if (id.index == 0 || id.index >= t.slots.size()) return nullptr;
    const auto& slot = t.slots[id.index];
    return slot.generation == id.generation ? slot.object : nullptr;
}
size_t LiveCount() { return T().live; }
}  // namespace ObjectTable

}  // namespace tw
