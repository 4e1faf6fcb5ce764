/*
 * Checks Mat4 against hand-worked values and against itself. The layout and TRS tests fix element
 * order and the order in which transforms apply; the later tests rely on both when they invert,
 * decompose and rebuild matrices. Projection and view tests push known points through the matrix
 * and compare where they land. Degenerate input must give a defined result: zeros for a singular
 * inverse, identity for an impossible projection.
 */
#include <gtest/gtest.h>

#include "math_expect.h"
#include "platform/math/mat4.h"

using eng::Mat4;
using eng::Quat;
using eng::Vec3;
using eng::Vec4;
using math_expect::near;
using math_expect::sameRotation;

namespace {

// Tolerance allows for single precision over the small scales and large offsets in the table.
testing::AssertionResult nearIdentity(const Mat4& m) {
    const Mat4 identity;
    for (int i = 0; i < 16; ++i) {
        if (std::fabs(m.m[i] - identity.m[i]) > 1e-4f) {
            return testing::AssertionFailure() << "element " << i << " is " << m.m[i];
        }
    }
    return testing::AssertionSuccess();
}

}  // namespace

TEST(MathMatrix, IsColumnMajorWithTranslationInTheLastColumn) {
    const Mat4 t = Mat4::translate({1, 2, 3});
    // Element (row, column) sits at column * 4 + row, so the translation in column 3 starts at
    // index 12.
    EXPECT_EQ(t.m[12], 1.0f);
    EXPECT_EQ(t.m[13], 2.0f);
    EXPECT_EQ(t.m[14], 3.0f);
    EXPECT_EQ(t(0, 3), 1.0f);
    EXPECT_EQ(t.getColumn(3), Vec4(1, 2, 3, 1));
    EXPECT_EQ(t.getRow(0), Vec4(1, 0, 0, 1));
    EXPECT_EQ(Mat4{}, Mat4::identity());
}

TEST(MathMatrix, TrsScalesThenRotatesThenTranslates) {
    const Mat4 m = Mat4::trs({1, 2, 3}, eng::euler(0, 90, 0), {2, 2, 2});
    // Forward (0, 0, 1) scales to (0, 0, 2), yaws 90 degrees to (2, 0, 0) and then moves by (1, 2,
    // 3) to (3, 2, 3). The vector version on the next line leaves out the move.
    EXPECT_TRUE(near(eng::multiplyPoint3x4(m, Vec3::forward()), {3, 2, 3}));
    EXPECT_TRUE(near(eng::multiplyVector(m, Vec3::forward()), {2, 0, 0}));
    EXPECT_TRUE(near(eng::multiplyPoint(m, Vec3::forward()), {3, 2, 3}));
    // The rightmost factor is applied first, so scale stands last in the product.
    const Mat4 composed = Mat4::translate({1, 2, 3}) * Mat4::rotate(eng::euler(0, 90, 0)) * Mat4::scale({2, 2, 2});
    for (int i = 0; i < 16; ++i) EXPECT_NEAR(composed.m[i], m.m[i], 1e-6f) << i;
    // Rotation and translation leave volume unchanged, so the determinant is the product of the
    // scales: 2 * 3 * 4 = 24.
    EXPECT_NEAR(eng::determinant(Mat4::trs({5, 5, 5}, eng::euler(10, 20, 30), {2, 3, 4})), 24.0f, 1e-4f);
}

TEST(MathMatrix, TrsInverseRoundTripAndDecomposition) {
    struct Case {
        Vec3 position;
        Vec3 eulerDegrees;
        Vec3 scale;
    };
    const Case cases[] = {
        {{0, 0, 0}, {0, 0, 0}, {1, 1, 1}},
        {{1, -2, 3}, {30, 60, 90}, {2, 0.5f, 3}},
        {{-40, 7, 12}, {-80, 190, 15}, {0.1f, 0.1f, 0.1f}},
        {{3, 3, 3}, {45, 45, 45}, {-1, 2, 1}},  // mirrored
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::PrintToString(c.eulerDegrees));
        const Quat rotation = eng::euler(c.eulerDegrees);
        const Mat4 m = Mat4::trs(c.position, rotation, c.scale);
        const Mat4 inv = eng::inverse(m);
        EXPECT_TRUE(nearIdentity(inv * m));
        EXPECT_TRUE(nearIdentity(m * inv));
        const Vec3 p{0.3f, -4, 9};
        EXPECT_TRUE(near(eng::multiplyPoint3x4(inv, eng::multiplyPoint3x4(m, p)), p, 1e-4f));

        EXPECT_TRUE(near(eng::translationOf(m), c.position));
        const Vec3 scale = eng::lossyScaleOf(m);
        // A negative determinant reveals a mirror but not which axis was flipped. The mirrored
        // case has its minus on X, and X is where the read-back must put it.
        EXPECT_TRUE(near(scale, c.scale, 1e-5f));
        const Mat4 rebuilt = Mat4::trs(eng::translationOf(m), eng::rotationOf(m), scale);
        for (int i = 0; i < 16; ++i) EXPECT_NEAR(rebuilt.m[i], m.m[i], 1e-5f) << i;
        EXPECT_TRUE(sameRotation(eng::rotationOf(m), rotation));
    }
}

TEST(MathMatrix, InverseOfAProjectionAndOfASingularMatrix) {
    const Mat4 p = Mat4::perspective(60, 16.0f / 9.0f, 0.3f, 1000);
    // A projection's bottom row is not (0, 0, 0, 1), so this needs a full 4x4 inverse and not a
    // shortcut for affine matrices.
    EXPECT_TRUE(nearIdentity(eng::inverse(p) * p));
    const Mat4 singular = Mat4::scale({1, 0, 1});
    EXPECT_EQ(eng::determinant(singular), 0.0f);
    // Flattening Y makes the matrix impossible to invert; the result is all zeros, not infinities
    // or NaN.
    for (const float value : eng::inverse(singular).m) EXPECT_EQ(value, 0.0f);
}

TEST(MathMatrix, PerspectiveMapsNearFarToMinusOneOneLookingDownPlusZ) {
    const float nearZ = 0.5f, farZ = 200.0f, aspect = 2.0f;
    const Mat4 p = Mat4::perspective(90, aspect, nearZ, farZ);
    EXPECT_NEAR(eng::multiplyPoint(p, {0, 0, nearZ}).z, -1.0f, 1e-5f);
    EXPECT_NEAR(eng::multiplyPoint(p, {0, 0, farZ}).z, 1.0f, 1e-4f);
    // At 90 degrees the frustum edge is at |y| = z and |x| = z * aspect; +X and +Y stay right and up.
    EXPECT_TRUE(near(eng::multiplyPoint(p, {20, 10, 10}), {1, 1, eng::multiplyPoint(p, {0, 0, 10}).z}));
    const Vec4 inFront = p * Vec4{0, 0, 5, 1};
    const Vec4 behind = p * Vec4{0, 0, -5, 1};
    // The sign of w separates points in front of the camera from those behind, which the divided
    // coordinates alone cannot do.
    EXPECT_GT(inFront.w, 0.0f);
    EXPECT_LT(behind.w, 0.0f);
    // Zero aspect, or equal near and far planes, would mean dividing by zero; both return
    // identity.
    EXPECT_EQ(Mat4::perspective(60, 0, 0.1f, 10), Mat4::identity());
    EXPECT_EQ(Mat4::perspective(60, 1, 5, 5), Mat4::identity());
}

TEST(MathMatrix, OrthoMapsTheBoxToTheUnitCube) {
    const Mat4 o = Mat4::ortho(-4, 4, -2, 2, 1, 11);
    EXPECT_TRUE(near(eng::multiplyPoint(o, {-4, -2, 1}), {-1, -1, -1}));
    EXPECT_TRUE(near(eng::multiplyPoint(o, {4, 2, 11}), {1, 1, 1}));
    // The centre of the box, with z = (1 + 11) / 2 = 6, maps to the origin.
    EXPECT_TRUE(near(eng::multiplyPoint(o, {0, 0, 6}), {0, 0, 0}));
}

TEST(MathMatrix, LookAtPutsTheTargetOnViewPlusZ) {
    struct Case {
        Vec3 eye;
        Vec3 target;
    };
    // The last pair looks straight up, parallel to the up vector, so the view's sideways axis
    // cannot come from a plain cross product of the two.
    const Case cases[] = {
        {{0, 0, 0}, {0, 0, 5}}, {{1, 2, 3}, {-4, 2, 3}}, {{10, 5, -3}, {0, 0, 0}}, {{0, 0, 0}, {0, 7, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::PrintToString(c.eye) + " -> " + testing::PrintToString(c.target));
        const Mat4 view = Mat4::lookAt(c.eye, c.target, Vec3::up());
        EXPECT_TRUE(near(eng::multiplyPoint3x4(view, c.eye), Vec3::zero(), 1e-4f));
        // A view matrix keeps distances, so the target lands straight ahead at its distance from
        // the eye: (1, 2, 3) to (-4, 2, 3) gives (0, 0, 5).
        EXPECT_TRUE(near(eng::multiplyPoint3x4(view, c.target), {0, 0, eng::distance(c.eye, c.target)}, 1e-4f));
    }
    // Looking along +X: world up stays view up, and world -Z (the camera's right) is view +X.
    const Mat4 view = Mat4::lookAt({0, 0, 0}, {1, 0, 0}, Vec3::up());
    EXPECT_TRUE(near(eng::multiplyVector(view, Vec3::up()), Vec3::up()));
    EXPECT_TRUE(near(eng::multiplyVector(view, Vec3::back()), Vec3::right()));
}
