#include "platform/app/demo_walker.h"

#include "platform/core/app_services.h"
#include "platform/core/prefs.h"
#include "platform/core/random.h"
#include "platform/input/input.h"
#include "platform/scene/transform.h"
#include "platform/time/time.h"

namespace eng {

void DemoWalker::start() { jumps = prefs().getInt(kDemoJumpsKey, 0); }

void DemoWalker::update() {
    const Vec3 steer{Input::getAxis("Horizontal"), 0, Input::getAxis("Vertical")};
    // Both draws happen every frame, so the random stream never depends on the input.
    const Vec3 drift{gameRandom().range(-1.0f, 1.0f), 0, gameRandom().range(-1.0f, 1.0f)};
    transform().translate((steer * speed + drift * wander) * Time::deltaTime(), Space::World);
    if (Input::getButtonDown("Jump")) prefs().setInt(kDemoJumpsKey, ++jumps);
    if (Input::getButtonDown("Cancel")) requestQuit();
}

}  // namespace eng
