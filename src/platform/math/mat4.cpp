/*
 * Builds 4x4 transforms, combines and inverts them, applies them to points, directions and boxes,
 * and reads position, scale and rotation back out. Builders start from the identity that a new
 * Mat4 holds and overwrite only the entries that differ, or assemble whole columns where each
 * column is the image of one axis. The determinant and the inverse share one set of minors, so
 * they agree on what counts as singular. The functions keep no state, and results go into a fresh
 * matrix, so assigning a product back to one of its operands works.
 */
#include "platform/math/mat4.h"

#include <cmath>
#include <limits>

namespace eng {
namespace {

// The 2x2 minors of the top two rows (s) and the bottom two rows (c) that both the
// determinant and the inverse are built from (Laplace expansion along row pairs).
struct Minors {
    // Column pairs run 01, 02, 03, 12, 13, 23 in both arrays, so s[i] and c[5 - i] cover
    // complementary columns.
    float s[6];
    float c[6];
    float det;
};

Minors minorsOf(const Mat4& a) {
    Minors n{};
    n.s[0] = a(0, 0) * a(1, 1) - a(1, 0) * a(0, 1);
    n.s[1] = a(0, 0) * a(1, 2) - a(1, 0) * a(0, 2);
    n.s[2] = a(0, 0) * a(1, 3) - a(1, 0) * a(0, 3);
    n.s[3] = a(0, 1) * a(1, 2) - a(1, 1) * a(0, 2);
    n.s[4] = a(0, 1) * a(1, 3) - a(1, 1) * a(0, 3);
    n.s[5] = a(0, 2) * a(1, 3) - a(1, 2) * a(0, 3);
    n.c[5] = a(2, 2) * a(3, 3) - a(3, 2) * a(2, 3);
    n.c[4] = a(2, 1) * a(3, 3) - a(3, 1) * a(2, 3);
    n.c[3] = a(2, 1) * a(3, 2) - a(3, 1) * a(2, 2);
    n.c[2] = a(2, 0) * a(3, 3) - a(3, 0) * a(2, 3);
    n.c[1] = a(2, 0) * a(3, 2) - a(3, 0) * a(2, 2);
    n.c[0] = a(2, 0) * a(3, 1) - a(3, 0) * a(2, 1);
    // Each top minor meets the bottom minor of the other two columns; the signs are those of the
    // column permutations. For diag(2, 4, 5, 1) only s[0] = 8 and c[5] = 5 survive, giving 40.
    n.det = n.s[0] * n.c[5] - n.s[1] * n.c[4] + n.s[2] * n.c[3] + n.s[3] * n.c[2] - n.s[4] * n.c[1] +
            n.s[5] * n.c[0];
    return n;
}

Vec3 xyz(Vec4 v) { return {v.x, v.y, v.z}; }

Mat4 fromColumns(Vec4 c0, Vec4 c1, Vec4 c2, Vec4 c3) {
    Mat4 r;
    r.setColumn(0, c0);
    r.setColumn(1, c1);
    r.setColumn(2, c2);
    r.setColumn(3, c3);
    return r;
}

}  // namespace

Mat4 Mat4::translate(Vec3 offset) {
    Mat4 r;
    r.setColumn(3, {offset, 1.0f});
    return r;
}

Mat4 Mat4::rotate(Quat rotation) {
    // Normalising keeps a non-unit quaternion from adding scale; a zero one becomes the identity.
    const Quat q = normalize(rotation);
    return fromColumns({q * Vec3::right(), 0.0f}, {q * Vec3::up(), 0.0f}, {q * Vec3::forward(), 0.0f},
                       {0, 0, 0, 1});
}

Mat4 Mat4::scale(Vec3 factors) {
    Mat4 r;
    r(0, 0) = factors.x;
    r(1, 1) = factors.y;
    r(2, 2) = factors.z;
    return r;
}

Mat4 Mat4::trs(Vec3 position, Quat rotation, Vec3 scaleFactors) {
    const Quat q = normalize(rotation);
    // Scaling the rotated axes gives the same matrix as translate * rotate * scale without two
    // full products.
    return fromColumns({q * Vec3::right() * scaleFactors.x, 0.0f}, {q * Vec3::up() * scaleFactors.y, 0.0f},
                       {q * Vec3::forward() * scaleFactors.z, 0.0f}, {position, 1.0f});
}

Mat4 Mat4::perspective(float fovYDegrees, float aspect, float nearZ, float farZ) {
    // Written as a negated "all valid" test so that a NaN in the tested values, which fails its
    // comparison, also ends up here.
    if (!(fovYDegrees > 0.0f && fovYDegrees < 180.0f && aspect > 0.0f && nearZ > 0.0f && farZ > nearZ)) {
        return identity();
    }
    const float focal = 1.0f / mathf::tanDeg(fovYDegrees * 0.5f);
    Mat4 r;
    r(0, 0) = focal / aspect;
    r(1, 1) = focal;
    // These two terms give the wanted depth range only after the divide by w. With near 1 and far
    // 3 they are 2 and -3: z = 1 gives -1 / 1 = -1, and z = 3 gives 3 / 3 = 1.
    r(2, 2) = (farZ + nearZ) / (farZ - nearZ);
    r(2, 3) = -2.0f * farZ * nearZ / (farZ - nearZ);
    r(3, 2) = 1.0f;  // clip w = view z: +Z is in front
    // Clears the 1 left from the identity; otherwise w would be z + 1 and the depth mapping would
    // be off.
    r(3, 3) = 0.0f;
    return r;
}

Mat4 Mat4::ortho(float left, float right, float bottom, float top, float nearZ, float farZ) {
    // Only exactly equal bounds are rejected, since they would divide by zero; swapped bounds are
    // accepted and flip that axis.
    if (right == left || top == bottom || farZ == nearZ) return identity();
    Mat4 r;
    r(0, 0) = 2.0f / (right - left);
    r(1, 1) = 2.0f / (top - bottom);
    r(2, 2) = 2.0f / (farZ - nearZ);
    // The offsets move the box centre to 0. For left 0 and right 10 the scale is 0.2 and the
    // offset -1, so x = 0 gives -1 and x = 10 gives 1.
    r(0, 3) = -(right + left) / (right - left);
    r(1, 3) = -(top + bottom) / (top - bottom);
    r(2, 3) = -(farZ + nearZ) / (farZ - nearZ);
    return r;
}

Mat4 Mat4::lookAt(Vec3 eye, Vec3 target, Vec3 up) {
    // The camera's world rotation, undone, after moving the eye to the origin.
    const Quat cameraRotation = lookRotation(target - eye, up);
    // The translation sits on the right because it must act first. With the eye at (0, 0, -5)
    // looking at the origin, the rotation is the identity and the origin lands at (0, 0, 5), in
    // front of the camera.
    return rotate(inverse(cameraRotation)) * translate(-eye);
}

Mat4 operator*(const Mat4& a, const Mat4& b) {
    Mat4 r;
    for (int col = 0; col < 4; ++col) {
        for (int row = 0; row < 4; ++row) {
            // Column vectors make b act first, then a.
            r(row, col) = a(row, 0) * b(0, col) + a(row, 1) * b(1, col) + a(row, 2) * b(2, col) +
                          a(row, 3) * b(3, col);
        }
    }
    return r;
}

Vec4 operator*(const Mat4& m, Vec4 v) {
    return {dot(m.getRow(0), v), dot(m.getRow(1), v), dot(m.getRow(2), v), dot(m.getRow(3), v)};
}

Mat4 inverse(const Mat4& a) {
    const Minors n = minorsOf(a);
    // Below the smallest normal float, 1 / det could overflow to infinity; the negated test also
    // catches NaN. The limit is absolute, so a uniform scale of 1e-13 (determinant about 1e-39)
    // already counts as singular.
    if (!(std::fabs(n.det) >= std::numeric_limits<float>::min())) {
        Mat4 zero;
        for (float& value : zero.m) value = 0.0f;
        return zero;
    }
    const float k = 1.0f / n.det;
    const float* s = n.s;
    const float* c = n.c;
    Mat4 r;
    // Adjugate times 1 / det: result columns 0 and 1 combine entries of a with the bottom minors,
    // columns 2 and 3 with the top ones. For diag(2, 4, 5, 1) this entry is 4 * 5 / 40 = 0.5.
    r(0, 0) = (a(1, 1) * c[5] - a(1, 2) * c[4] + a(1, 3) * c[3]) * k;
    r(0, 1) = (-a(0, 1) * c[5] + a(0, 2) * c[4] - a(0, 3) * c[3]) * k;
    r(0, 2) = (a(3, 1) * s[5] - a(3, 2) * s[4] + a(3, 3) * s[3]) * k;
    r(0, 3) = (-a(2, 1) * s[5] + a(2, 2) * s[4] - a(2, 3) * s[3]) * k;
    r(1, 0) = (-a(1, 0) * c[5] + a(1, 2) * c[2] - a(1, 3) * c[1]) * k;
    r(1, 1) = (a(0, 0) * c[5] - a(0, 2) * c[2] + a(0, 3) * c[1]) * k;
    r(1, 2) = (-a(3, 0) * s[5] + a(3, 2) * s[2] - a(3, 3) * s[1]) * k;
    r(1, 3) = (a(2, 0) * s[5] - a(2, 2) * s[2] + a(2, 3) * s[1]) * k;
    r(2, 0) = (a(1, 0) * c[4] - a(1, 1) * c[2] + a(1, 3) * c[0]) * k;
    r(2, 1) = (-a(0, 0) * c[4] + a(0, 1) * c[2] - a(0, 3) * c[0]) * k;
    r(2, 2) = (a(3, 0) * s[4] - a(3, 1) * s[2] + a(3, 3) * s[0]) * k;
    r(2, 3) = (-a(2, 0) * s[4] + a(2, 1) * s[2] - a(2, 3) * s[0]) * k;
    r(3, 0) = (-a(1, 0) * c[3] + a(1, 1) * c[1] - a(1, 2) * c[0]) * k;
    r(3, 1) = (a(0, 0) * c[3] - a(0, 1) * c[1] + a(0, 2) * c[0]) * k;
    r(3, 2) = (-a(3, 0) * s[3] + a(3, 1) * s[1] - a(3, 2) * s[0]) * k;
    r(3, 3) = (a(2, 0) * s[3] - a(2, 1) * s[1] + a(2, 2) * s[0]) * k;
    return r;
}

Mat4 transpose(const Mat4& m) {
    return fromColumns(m.getRow(0), m.getRow(1), m.getRow(2), m.getRow(3));
}

float determinant(const Mat4& m) { return minorsOf(m).det; }

Vec3 multiplyPoint(const Mat4& m, Vec3 point) {
    const Vec4 p = m * Vec4{point, 1.0f};
    // Under a perspective matrix w is the view depth, so it is negative behind the camera and the
    // divide flips the signs of x and y there.
    return p.w != 0.0f ? xyz(p) / p.w : xyz(p);
}

Vec3 multiplyPoint3x4(const Mat4& m, Vec3 point) {
    // The bottom row is never read, so this matches multiplyPoint only when that row is (0, 0, 0,
    // 1).
    return xyz(m.getColumn(0)) * point.x + xyz(m.getColumn(1)) * point.y + xyz(m.getColumn(2)) * point.z +
           xyz(m.getColumn(3));
}

Vec3 multiplyVector(const Mat4& m, Vec3 direction) {
    return xyz(m.getColumn(0)) * direction.x + xyz(m.getColumn(1)) * direction.y +
           xyz(m.getColumn(2)) * direction.z;
}

Vec3 translationOf(const Mat4& m) { return xyz(m.getColumn(3)); }

Vec3 lossyScaleOf(const Mat4& m) {
    const Vec3 x = xyz(m.getColumn(0));
    const Vec3 y = xyz(m.getColumn(1));
    const Vec3 z = xyz(m.getColumn(2));
    // The triple product turns negative when an odd number of axes is flipped. The matrix can't
    // tell which one, so x takes the sign: a trs scale of (1, -2, 3) reads back as (-1, 2, 3).
    const float mirror = mathf::sign(dot(cross(x, y), z));
    return {length(x) * mirror, length(y), length(z)};
}

Quat rotationOf(const Mat4& m) {
    // Forward and up fix a rotation; the x axis (and any mirroring in it) follows from them.
    return lookRotation(xyz(m.getColumn(2)), xyz(m.getColumn(1)));
}

Bounds transformBounds(const Mat4& m, const Bounds& local) {
    // Each world extent sums the absolute matrix row times the local extents.
    Vec3 extents;
    // Taking absolute values picks the farthest corner on each axis. A 90 degree turn about Z
    // carries extents (1, 2, 3) to (2, 1, 3). Translation affects only the centre.
    for (int row = 0; row < 3; ++row)
        extents[row] = std::fabs(m(row, 0)) * local.extents.x + std::fabs(m(row, 1)) * local.extents.y +
                       std::fabs(m(row, 2)) * local.extents.z;
    return {multiplyPoint3x4(m, local.center), extents};
}

}  // namespace eng
