#pragma once
// Small rotation helpers of the player's locomotion.
#include "platform/math/quat.h"

namespace game {

// The heading of a rotation: its turn about the vertical axis alone. Zeroing the quaternion's x and z
// leaves a non-unit (or, for a rotation pitched straight up or down by 180 degrees, a zero) quaternion, so
// the rest is normalised, falling back to the identity.
eng::Quat headingOnly(eng::Quat rotation);

}  // namespace game
