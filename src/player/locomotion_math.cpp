/*
 * Keeps a rotation's y and w and rescales them to unit length.
 */
#include "player/locomotion_math.h"

namespace game {

eng::Quat headingOnly(eng::Quat rotation) { return eng::normalize(eng::Quat{0, rotation.y, 0, rotation.w}); }

}  // namespace game
