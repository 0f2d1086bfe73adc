#pragma once
// Vector swizzles, list pops and the environments' display order.
#include <type_traits>
#include <utility>
#include <vector>

#include "platform/base/color.h"
#include "platform/base/vector.h"

namespace tw {

class MarlUtils {
public:
    static Vector2 xy(Vector3 v) { return {v.x, v.y}; }
    static Vector2 yz(Vector3 v) { return {v.y, v.z}; }
    static Vector2 xz(Vector3 v) { return {v.x, v.z}; }
    static Vector3 asVec3(Vector2 v, float zVal = 0) { return {v.x, v.y, zVal}; }
    static Vector3 ScaleVec(Vector3 a, Vector3 b) { return Vector3::Scale(a, b); }
    static Vector2 ScaleVec(Vector2 a, Vector2 b) { return Vector2::Scale(a, b); }

    // A colour left at all zeros, alpha included: a slot nobody filled in.
    static bool IsEmpty(Color c) { return c.r == 0 && c.g == 0 && c.b == 0 && c.a == 0; }

    // min <= value <= max.
    static bool InRange(float value, float min, float max) { return value >= min && value <= max; }

    // Display rank of an environment: savannah, jungle, arctic. Takes the environment's number
    // (NONE 0, SAVANNAH 1, ARCTIC 2, JUNGLE 3); anything else ranks with savannah.
    static int OrderIndex(int environment);
    template <class E>
        requires std::is_enum_v<E>
    static int OrderIndex(E environment) {
        return OrderIndex(static_cast<int>(environment));
    }

    // Removes and returns the last element; the list must not be empty.
    template <class T>
    static T Pop(std::vector<T>& items) {
        T last = std::move(items.back());
        items.pop_back();
        return last;
    }
    // Removes and returns the element at index, keeping the order of the rest.
    template <class T>
    static T GetAndRemove(std::vector<T>& items, int index) {
        T item = std::move(items[static_cast<size_t>(index)]);
        items.erase(items.begin() + index);
        return item;
    }
};

}  // namespace tw
