/*
 * Describes 2D areas by corner and size, and 3D boxes by centre and half size. The edge rules
 * differ: Rect leaves out its maximum edges and does not count touching as overlap, while Bounds
 * includes all its faces and does.
 */
#pragma once
// Axis-aligned rectangle (position is the minimum corner) and 3D bounds (centre and extents).
#include <algorithm>

#include "platform/base/vector.h"

namespace tw {

struct Rect {
    float x = 0, y = 0, width = 0, height = 0;
    constexpr Rect() = default;
    constexpr Rect(float x_, float y_, float w, float h) : x(x_), y(y_), width(w), height(h) {}
    constexpr Vector2 position() const { return {x, y}; }
    constexpr Vector2 size() const { return {width, height}; }
    constexpr Vector2 center() const { return {x + width / 2, y + height / 2}; }
    constexpr float xMin() const { return x; }
    constexpr float yMin() const { return y; }
    constexpr float xMax() const { return x + width; }
    constexpr float yMax() const { return y + height; }
    // Half-open, so rects side by side never both claim a point on the shared edge: (0, 0, 10, 10)
    // holds (0, 0) but not (10, 5). A zero or negative size contains nothing.
    constexpr bool Contains(Vector2 p) const { return p.x >= x && p.x < x + width && p.y >= y && p.y < y + height; }
    constexpr bool Overlaps(const Rect& o) const {
        return o.xMax() > xMin() && o.xMin() < xMax() && o.yMax() > yMin() && o.yMin() < yMax();
    }
    constexpr bool operator==(const Rect&) const = default;
};

struct Bounds {
    Vector3 center, extents;
    constexpr Bounds() = default;
    // Takes the full size but stores half of it; code that sets extents directly must halve it
    // too.
    constexpr Bounds(Vector3 c, Vector3 size) : center(c), extents(size * 0.5f) {}
    constexpr Vector3 size() const { return extents * 2.0f; }
    constexpr Vector3 min() const { return center - extents; }
    constexpr Vector3 max() const { return center + extents; }
    bool Contains(Vector3 p) const {
        Vector3 lo = min(), hi = max();
        return p.x >= lo.x && p.x <= hi.x && p.y >= lo.y && p.y <= hi.y && p.z >= lo.z && p.z <= hi.z;
    }
    // Grows the box just enough to reach p, then rebuilds centre and extents from the corners. A
    // box from -1 to 1 on x given x = 3 becomes centre 1, extent 2. A default Bounds is a point at
    // the origin, so growing from it keeps the origin inside; start from the first real point
    // instead.
    void Encapsulate(Vector3 p) {
        Vector3 lo = min(), hi = max();
        lo = {std::min(lo.x, p.x), std::min(lo.y, p.y), std::min(lo.z, p.z)};
        hi = {std::max(hi.x, p.x), std::max(hi.y, p.y), std::max(hi.z, p.z)};
        center = (lo + hi) * 0.5f;
        extents = (hi - lo) * 0.5f;
    }
    // Boxes meet only if their intervals meet on all three axes; one gap is enough to separate
    // them.
    bool Intersects(const Bounds& o) const {
        Vector3 a0 = min(), a1 = max(), b0 = o.min(), b1 = o.max();
        return a0.x <= b1.x && a1.x >= b0.x && a0.y <= b1.y && a1.y >= b0.y && a0.z <= b1.z && a1.z >= b0.z;
    }
};

}  // namespace tw
