#pragma once
// Analytic IK for a limb of two bones (upper arm - lower arm - hand, upper leg - lower leg - foot): turns
// the upper and middle bones so the end reaches the target, bending in the plane that holds the hint (the
// elbow or knee side). A target out of reach leaves the limb stretched toward it, just short of straight so
// the bend plane stays defined; the end bone's own rotation is left to the caller.
#include "platform/math/vec.h"

namespace eng {

class Transform;

// weight blends between the current end position (0) and the target (1).
void solveTwoBoneIK(Transform& upper, Transform& middle, Transform& end, Vec3 target, Vec3 hint, float weight);

// The hint that keeps a limb bending the way it bends now: out from the line between its ends, through the
// middle joint.
Vec3 currentBendHint(const Transform& upper, const Transform& middle, const Transform& end);

}  // namespace eng
