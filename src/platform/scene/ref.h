#pragma once
// Ref<T>: a generational handle to a scene object or component. It reads as null once the object
// is destroyed; keep these, never raw pointers, across frames.
#include <cstddef>
#include <functional>
#include <type_traits>

#include "platform/scene/object.h"

namespace tw {

template <class T>
class Ref {
public:
    using element_type = T;

    constexpr Ref() = default;
    constexpr Ref(std::nullptr_t) {}  // NOLINT: a null handle
    Ref(T* p) : id_(p ? static_cast<const Object*>(p)->GetInstanceId() : ObjectId{}) {}  // NOLINT
    template <class U>
        requires std::is_convertible_v<U*, T*>
    Ref(const Ref<U>& o) : Ref(o.get()) {}  // NOLINT

    T* get() const { return static_cast<T*>(ObjectTable::Resolve(id_)); }
    T* operator->() const { return get(); }
    T& operator*() const { return *get(); }
    explicit operator bool() const { return get() != nullptr; }
    bool operator==(const Ref& o) const { return get() == o.get(); }
    bool operator==(std::nullptr_t) const { return get() == nullptr; }
    bool operator==(const T* p) const { return get() == p; }

    // Checked down-cast; null when the object is not a U.
    template <class U>
    Ref<U> As() const { return Ref<U>(dynamic_cast<U*>(get())); }

    ObjectId id() const { return id_; }
    ObjectId& raw_id() { return id_; }  // for content loading and cloning
    static Ref FromId(ObjectId id) {
        Ref r;
        r.id_ = id;
        return r;
    }

private:
    ObjectId id_;
};

}  // namespace tw

template <class T>
struct std::hash<tw::Ref<T>> {
    size_t operator()(const tw::Ref<T>& r) const noexcept { return std::hash<uint64_t>{}(r.id().Packed()); }
};
