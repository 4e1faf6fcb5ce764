/*
 * Gives the math tests assertions that explain their failures. The comparison helpers return an
 * AssertionResult for use inside EXPECT_TRUE, and build their messages with PrintToString. That
 * finds the PrintTo overloads by argument-dependent lookup, so these must stay in namespace eng
 * beside the types they print.
 */
#pragma once
// Tolerant comparisons and printers shared by the math tests.
#include <gtest/gtest.h>

#include <cmath>
#include <ostream>

#include "platform/math/quat.h"

namespace eng {
inline void PrintTo(const Vec2& v, std::ostream* os) { *os << "(" << v.x << ", " << v.y << ")"; }
inline void PrintTo(const Vec3& v, std::ostream* os) { *os << "(" << v.x << ", " << v.y << ", " << v.z << ")"; }
inline void PrintTo(const Quat& q, std::ostream* os) {
    *os << "(" << q.x << ", " << q.y << ", " << q.z << ", " << q.w << ")";
}
}  // namespace eng

namespace math_expect {

// The tolerance bounds the length of the difference, not each component. A NaN input fails,
// because a comparison with NaN is false.
inline testing::AssertionResult near(eng::Vec3 actual, eng::Vec3 expected, float tolerance = 1e-5f) {
    const float error = eng::length(actual - expected);
    if (error <= tolerance) return testing::AssertionSuccess();
    return testing::AssertionFailure() << testing::PrintToString(actual) << " is " << error << " from "
                                       << testing::PrintToString(expected);
}

// Same rotation (q and -q are the same) judged by where the axes land, and unit length.
inline testing::AssertionResult sameRotation(eng::Quat actual, eng::Quat expected, float tolerance = 1e-4f) {
    // Length is checked separately so that a scaled quaternion is reported as such and not as a
    // wrong direction.
    const float unitError = std::fabs(std::sqrt(eng::dot(actual, actual)) - 1.0f);
    if (unitError > 1e-5f) {
        return testing::AssertionFailure() << testing::PrintToString(actual) << " is not unit length";
    }
    // Where three perpendicular axes land fixes a rotation completely, and negating a quaternion
    // does not move them.
    for (const eng::Vec3 axis : {eng::Vec3::right(), eng::Vec3::up(), eng::Vec3::forward()}) {
        const float error = eng::length(actual * axis - expected * axis);
        if (error > tolerance) {
            return testing::AssertionFailure() << testing::PrintToString(actual) << " moves "
                                               << testing::PrintToString(axis) << " " << error << " away from "
                                               << testing::PrintToString(expected);
        }
    }
    return testing::AssertionSuccess();
}

}  // namespace math_expect
