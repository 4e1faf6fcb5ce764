#pragma once
// 4x4 float matrix, column-major (m[col * 4 + row]), acting on column vectors: p' = M * p.
// Cameras look down their +Z; projections map view depth to OpenGL clip z in [-1, 1].
#include "platform/math/geometry.h"
#include "platform/math/quat.h"

namespace eng {

struct Mat4 {
    float m[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};

    static constexpr Mat4 identity() { return {}; }
    static Mat4 translate(Vec3 offset);
    static Mat4 rotate(Quat rotation);
    static Mat4 scale(Vec3 factors);
    // Scale first, then rotate, then translate: the local-to-world matrix of a transform.
    static Mat4 trs(Vec3 position, Quat rotation, Vec3 scaleFactors);
    // Left-handed perspective: view +Z is in front, nearZ maps to -1 and farZ to +1.
    // Degenerate parameters (non-positive fov/aspect/near, far <= near) give the identity.
    static Mat4 perspective(float fovYDegrees, float aspect, float nearZ, float farZ);
    // Left-handed orthographic: the box maps to [-1, 1] on every axis, nearZ to -1 and farZ to +1.
    // An empty box gives the identity.
    static Mat4 ortho(float left, float right, float bottom, float top, float nearZ, float farZ);
    // View matrix (world to camera) of a camera at eye looking at target, its +Y leaning toward up.
    static Mat4 lookAt(Vec3 eye, Vec3 target, Vec3 up = Vec3::up());

    constexpr float operator()(int row, int col) const { return m[index(row, col)]; }
    constexpr float& operator()(int row, int col) { return m[index(row, col)]; }

    constexpr Vec4 getColumn(int col) const {
        return {(*this)(0, col), (*this)(1, col), (*this)(2, col), (*this)(3, col)};
    }
    constexpr Vec4 getRow(int row) const {
        return {(*this)(row, 0), (*this)(row, 1), (*this)(row, 2), (*this)(row, 3)};
    }
    constexpr void setColumn(int col, Vec4 v) {
        (*this)(0, col) = v.x;
        (*this)(1, col) = v.y;
        (*this)(2, col) = v.z;
        (*this)(3, col) = v.w;
    }

    constexpr bool operator==(const Mat4&) const = default;

private:
    // Out-of-range rows and columns are clamped into 0..3.
    static constexpr int index(int row, int col) { return mathf::clamp(col, 0, 3) * 4 + mathf::clamp(row, 0, 3); }
};

Mat4 operator*(const Mat4& a, const Mat4& b);
Vec4 operator*(const Mat4& m, Vec4 v);

// The inverse; the zero matrix when m is singular.
Mat4 inverse(const Mat4& m);
Mat4 transpose(const Mat4& m);
float determinant(const Mat4& m);

// Full transform with the perspective divide (skipped when w comes out 0).
Vec3 multiplyPoint(const Mat4& m, Vec3 point);
// Affine transform: rotation, scale and translation, no projection.
Vec3 multiplyPoint3x4(const Mat4& m, Vec3 point);
// The world box around a local box carried by `m`.
Bounds transformBounds(const Mat4& m, const Bounds& local);
// Direction transform: rotation and scale only.
Vec3 multiplyVector(const Mat4& m, Vec3 direction);

Vec3 translationOf(const Mat4& m);
// Lengths of the three axes; x comes out negative for a mirrored matrix.
Vec3 lossyScaleOf(const Mat4& m);
// The rotation part of a rotation-and-scale matrix; with lossyScaleOf it rebuilds m through trs,
// a mirrored matrix reading as mirrored in x.
Quat rotationOf(const Mat4& m);

}  // namespace eng
