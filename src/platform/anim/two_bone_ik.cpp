#include "platform/anim/two_bone_ik.h"

#include <algorithm>
#include <cmath>

#include "platform/math/quat.h"
#include "platform/scene/transform.h"

namespace eng {

namespace {
// A limb never straightens fully: at full stretch the bend plane, and so the solve, would be undefined.
constexpr float kMaxStretch = 0.9995f;

float angleBetween(Vec3 a, Vec3 b) {
    return std::acos(mathf::clamp(dot(normalize(a), normalize(b)), -1.0f, 1.0f));
}

// The inner angle opposite side `opposite` in a triangle of sides a, b and opposite (law of cosines).
float triangleAngle(float a, float b, float opposite) {
    return std::acos(mathf::clamp((a * a + b * b - opposite * opposite) / (2 * a * b), -1.0f, 1.0f));
}
}  // namespace

Vec3 currentBendHint(const Transform& upper, const Transform& middle, const Transform& end) {
    const Vec3 a = upper.position(), b = middle.position(), c = end.position();
    return b + (b - (a + c) * 0.5f);
}

void solveTwoBoneIK(Transform& upper, Transform& middle, Transform& end, Vec3 target, Vec3 hint, float weight) {
    weight = mathf::clamp01(weight);
    if (weight <= 0 || !isFinite(target) || !isFinite(hint)) return;
    const Vec3 a = upper.position(), b = middle.position(), c = end.position();
    const Vec3 t = lerp(c, target, weight);
    const float upperLength = distance(a, b), lowerLength = distance(b, c);
    if (upperLength < mathf::kEpsilon || lowerLength < mathf::kEpsilon) return;
    const float reach = std::clamp(distance(a, t), mathf::kEpsilon, (upperLength + lowerLength) * kMaxStretch);

    // Bend plane: through the limb's ends and the hint; a hint on the line falls back to any perpendicular.
    Vec3 axis = normalize(cross(c - a, hint - a));
    if (sqrLength(axis) < 0.5f) axis = normalize(cross(c - a, b - a));
    if (sqrLength(axis) < 0.5f) axis = anyPerpendicular(c - a);

    // Open or close the two joints to the angles of the triangle with the wanted reach...
    const float upperNow = angleBetween(c - a, b - a);
    const float middleNow = angleBetween(a - b, c - b);
    const float upperWanted = triangleAngle(upperLength, reach, lowerLength);
    const float middleWanted = triangleAngle(upperLength, lowerLength, reach);
    const Quat upperWorld = upper.rotation(), middleWorld = middle.rotation();
    upper.setRotation(angleAxis((upperWanted - upperNow) * mathf::kRad2Deg, axis) * upperWorld);
    // The middle bone turns in the frame it had before the upper bone moved, then rides along with it.
    const Quat upperTurn = upper.rotation() * inverse(upperWorld);
    middle.setRotation(upperTurn * angleAxis((middleWanted - middleNow) * mathf::kRad2Deg, axis) * middleWorld);
    // ...then swing the whole limb onto the target.
    const Quat swing = fromToRotation(end.position() - a, t - a);
    upper.setRotation(swing * upper.rotation());
}

}  // namespace eng
