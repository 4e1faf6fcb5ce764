/*
 * Turns the object a little on each update, scaled by frame time so the speed does not depend on
 * the frame rate: at 30 degrees per second a 0.02 s frame adds 0.6 degrees.
 */
#include "flow/turntable.h"

#include "platform/math/vec.h"
#include "platform/scene/transform.h"
#include "platform/time/time.h"

namespace game {

void Turntable::update() { transform().rotate(eng::Vec3{0, 1, 0}, degreesPerSecond * eng::Time::deltaTime(), eng::Space::World); }

}  // namespace game
