/*
 * Builds, multiplies and inverts 4x4 matrices that act on column vectors, so in a * b the matrix b
 * is applied first. The builders start from the identity a new matrix holds and write just the
 * entries that can differ. TRS and Ortho keep the bottom row at 0, 0, 0, 1, which is what lets
 * MultiplyPoint3x4 ignore it; Perspective moves z into w, so its results need MultiplyPoint and
 * its divide.
 */
#include "platform/render/matrix4x4.h"

#include <cmath>

namespace tw {

// A point is scaled, then rotated, then moved: with s = (2, 2, 2), no rotation and t = (5, 0, 0),
// the point (1, 0, 0) goes to (7, 0, 0). The quaternion must have unit length, because nothing
// here normalises it.
Matrix4x4 Matrix4x4::TRS(Vector3 t, Quaternion q, Vector3 s) {
    Matrix4x4 r;
    float x = q.x, y = q.y, z = q.z, w = q.w;
    float xx = x * x, yy = y * y, zz = z * z, xy = x * y, xz = x * z, yz = y * z, wx = w * x, wy = w * y, wz = w * z;
    r.m[0][0] = (1 - 2 * (yy + zz)) * s.x;
    r.m[0][1] = (2 * (xy - wz)) * s.y;
    r.m[0][2] = (2 * (xz + wy)) * s.z;
    r.m[1][0] = (2 * (xy + wz)) * s.x;
    r.m[1][1] = (1 - 2 * (xx + zz)) * s.y;
    r.m[1][2] = (2 * (yz - wx)) * s.z;
    r.m[2][0] = (2 * (xz - wy)) * s.x;
    r.m[2][1] = (2 * (yz + wx)) * s.y;
    r.m[2][2] = (1 - 2 * (xx + yy)) * s.z;
    r.m[0][3] = t.x;
    r.m[1][3] = t.y;
    r.m[2][3] = t.z;
    return r;
}

// Maps each range to -1..1: with l = 0 and r = 10 the entries are 0.2 and -1, so x = 10 gives 1.
// Equal limits on an axis divide by zero.
Matrix4x4 Matrix4x4::Ortho(float l, float r, float b, float t, float n, float f) {
    Matrix4x4 o;
    o.m[0][0] = 2 / (r - l);
    o.m[1][1] = 2 / (t - b);
    o.m[2][2] = 2 / (f - n);
    o.m[0][3] = -(r + l) / (r - l);
    o.m[1][3] = -(t + b) / (t - b);
    o.m[2][3] = -(f + n) / (f - n);
    return o;
}

Matrix4x4 Matrix4x4::Perspective(float fovDeg, float aspect, float n, float f) {
    Matrix4x4 p;
    // The cotangent of half the angle: at 90 degrees it is 1, so a point as high as it is far away
    // lands on the top edge.
    float c = 1.0f / std::tan(fovDeg * 0.5f * 3.14159265358979f / 180.0f);
    p.m[0][0] = c / aspect;
    p.m[1][1] = c;
    // With n = 1 and f = 3 these two entries are 2 and -3. After the divide by w = z, depth 1
    // gives (2 - 3) / 1 = -1 and depth 3 gives (6 - 3) / 3 = 1.
    p.m[2][2] = (f + n) / (f - n);
    p.m[2][3] = -2 * f * n / (f - n);
    p.m[3][2] = 1;
    p.m[3][3] = 0;
    return p;
}

Matrix4x4 Matrix4x4::operator*(const Matrix4x4& o) const {
    Matrix4x4 r;
    for (int i = 0; i < 4; ++i)
        for (int j = 0; j < 4; ++j) {
            float s = 0;
            for (int k = 0; k < 4; ++k) s += m[i][k] * o.m[k][j];
            r.m[i][j] = s;
        }
    return r;
}

Vector4 Matrix4x4::operator*(Vector4 v) const {
    return {m[0][0] * v.x + m[0][1] * v.y + m[0][2] * v.z + m[0][3] * v.w,
            m[1][0] * v.x + m[1][1] * v.y + m[1][2] * v.z + m[1][3] * v.w,
            m[2][0] * v.x + m[2][1] * v.y + m[2][2] * v.z + m[2][3] * v.w,
            m[3][0] * v.x + m[3][1] * v.y + m[3][2] * v.z + m[3][3] * v.w};
}

Vector3 Matrix4x4::MultiplyPoint(Vector3 p) const {
    Vector4 r = *this * Vector4{p.x, p.y, p.z, 1};
    // w is 0 for a point level with the eye; the tiny value gives huge coordinates instead of a
    // divide by zero.
    float w = r.w == 0 ? 1e-20f : r.w;
    return {r.x / w, r.y / w, r.z / w};
}

Vector3 Matrix4x4::MultiplyPoint3x4(Vector3 p) const {
    return {m[0][0] * p.x + m[0][1] * p.y + m[0][2] * p.z + m[0][3],
            m[1][0] * p.x + m[1][1] * p.y + m[1][2] * p.z + m[1][3],
            m[2][0] * p.x + m[2][1] * p.y + m[2][2] * p.z + m[2][3]};
}

// Leaves out the translation column, as directions have no position.
Vector3 Matrix4x4::MultiplyVector(Vector3 v) const {
    return {m[0][0] * v.x + m[0][1] * v.y + m[0][2] * v.z, m[1][0] * v.x + m[1][1] * v.y + m[1][2] * v.z,
            m[2][0] * v.x + m[2][1] * v.y + m[2][2] * v.z};
}

// A negative result means the upper 3x3 part mirrors, which reverses the winding of triangles.
float Matrix4x4::determinant3x3() const {
    return m[0][0] * (m[1][1] * m[2][2] - m[1][2] * m[2][1]) - m[0][1] * (m[1][0] * m[2][2] - m[1][2] * m[2][0]) +
           m[0][2] * (m[1][0] * m[2][1] - m[1][1] * m[2][0]);
}

Matrix4x4 Matrix4x4::inverse() const {
    // Gauss-Jordan on a copy; singular matrices give the identity.
    float a[4][8];
    // The left half starts as m and the right half as the identity; the row steps that turn the
    // left into the identity turn the right into the inverse.
    for (int i = 0; i < 4; ++i)
        for (int j = 0; j < 4; ++j) {
            a[i][j] = m[i][j];
            a[i][j + 4] = i == j ? 1.0f : 0.0f;
        }
    for (int c = 0; c < 4; ++c) {
        int pivot = c;
        // Taking the largest entry of the column limits rounding error and lets an invertible
        // matrix with a 0 on its diagonal through.
        for (int r = c + 1; r < 4; ++r)
            if (std::fabs(a[r][c]) > std::fabs(a[pivot][c])) pivot = r;
        if (std::fabs(a[pivot][c]) < 1e-12f) return identity();
        if (pivot != c)
            for (int j = 0; j < 8; ++j) std::swap(a[c][j], a[pivot][j]);
        float inv = 1.0f / a[c][c];
        for (int j = 0; j < 8; ++j) a[c][j] *= inv;
        for (int r = 0; r < 4; ++r) {
            if (r == c) continue;
            float f = a[r][c];
            if (f == 0) continue;
            for (int j = 0; j < 8; ++j) a[r][j] -= f * a[c][j];
        }
    }
    Matrix4x4 out;
    for (int i = 0; i < 4; ++i)
        for (int j = 0; j < 4; ++j) out.m[i][j] = a[i][j + 4];
    return out;
}

}  // namespace tw
