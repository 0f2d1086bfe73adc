#pragma once
// Base of everything in a scene. Each live object has a slot in the object table; handles to it
// carry the slot's generation, so they read as null once the object is gone.
#include <cstdint>
#include <string>

namespace tw {

struct ObjectId {
    uint32_t index = 0;       // 0 is never used: a zero id is null
    uint32_t generation = 0;
    constexpr bool operator==(const ObjectId&) const = default;
    constexpr bool IsNull() const { return index == 0; }
    constexpr uint64_t Packed() const { return (static_cast<uint64_t>(generation) << 32) | index; }
    static constexpr ObjectId FromPacked(uint64_t v) {
        return {static_cast<uint32_t>(v & 0xFFFFFFFFu), static_cast<uint32_t>(v >> 32)};
    }
};

class Object {
public:
    Object(const Object&) = delete;
    Object& operator=(const Object&) = delete;
    virtual ~Object();

    ObjectId GetInstanceId() const { return id_; }

protected:
    Object();

private:
    ObjectId id_;
};

// The table behind the handles. Main thread only.
namespace ObjectTable {
Object* Resolve(ObjectId id);
size_t LiveCount();
}  // namespace ObjectTable

}  // namespace tw
