/*
 * Holds a rotation as four floats, the default being no rotation. The arithmetic assumes unit
 * length, which the raw constructor does not check, so a caller that fills in components must keep
 * to it.
 */
#pragma once
// Rotations. Euler angles are in degrees, applied Z, then X, then Y (the usual engine order).
#include "platform/base/vector.h"

namespace tw {

struct Quaternion {
    float x = 0, y = 0, z = 0, w = 1;
    constexpr Quaternion() = default;
    constexpr Quaternion(float x_, float y_, float z_, float w_) : x(x_), y(y_), z(z_), w(w_) {}

    static constexpr Quaternion identity() { return {}; }
    static Quaternion Euler(float xDeg, float yDeg, float zDeg);
    static Quaternion Euler(Vector3 deg) { return Euler(deg.x, deg.y, deg.z); }
    static Quaternion AngleAxis(float deg, Vector3 axis);
    // The conjugate, which equals the inverse only at unit length.
    static Quaternion Inverse(Quaternion q) { return {-q.x, -q.y, -q.z, q.w}; }
    static float Dot(Quaternion a, Quaternion b) { return a.x * b.x + a.y * b.y + a.z * b.z + a.w * b.w; }
    static float Angle(Quaternion a, Quaternion b);
    static Quaternion Slerp(Quaternion a, Quaternion b, float t);
    static Quaternion LookRotation(Vector3 forward, Vector3 up = Vector3::up());

    Vector3 eulerAngles() const;  // each in [0, 360)
    Quaternion normalized() const;

    Quaternion operator*(Quaternion o) const {
        // The Hamilton product, so order matters: a * b and b * a differ in general.
        return {w * o.x + x * o.w + y * o.z - z * o.y, w * o.y + y * o.w + z * o.x - x * o.z,
                w * o.z + z * o.w + x * o.y - y * o.x, w * o.w - x * o.x - y * o.y - z * o.z};
    }
    Vector3 operator*(Vector3 v) const;
    // Near-equality by dot product: q and -q are the same rotation, but their dot is -1, so they
    // compare unequal.
    bool operator==(const Quaternion& o) const { return Dot(*this, o) > 1.0f - 1e-6f; }
};

}  // namespace tw
