#pragma once
// A 4x4 matrix for cameras and model parts: column vectors, m[row][col], points are (x, y, z, 1).
#include "platform/base/quaternion.h"
#include "platform/base/vector.h"

namespace tw {

struct Vector4 {
    float x = 0, y = 0, z = 0, w = 0;
};

struct Matrix4x4 {
    float m[4][4] = {{1, 0, 0, 0}, {0, 1, 0, 0}, {0, 0, 1, 0}, {0, 0, 0, 1}};

    static Matrix4x4 identity() { return {}; }
    static Matrix4x4 TRS(Vector3 t, Quaternion r, Vector3 s);
    static Matrix4x4 Ortho(float left, float right, float bottom, float top, float zNear, float zFar);
    // Vertical field of view in degrees; looks along +z, depth maps to [-1, 1].
    static Matrix4x4 Perspective(float fovDeg, float aspect, float zNear, float zFar);

    Matrix4x4 operator*(const Matrix4x4& o) const;
    Vector4 operator*(Vector4 v) const;
    Vector3 MultiplyPoint(Vector3 p) const;      // with the perspective divide
    Vector3 MultiplyPoint3x4(Vector3 p) const;   // affine only
    Vector3 MultiplyVector(Vector3 v) const;
    Matrix4x4 inverse() const;
    float determinant3x3() const;
};

}  // namespace tw
