/*
 * Sets up one tween in start and leaves the motion to it; update only reports.
 */
#include "platform/app/showcase_motion.h"

#include <cstdio>

#include "platform/debug/debug_text.h"
#include "platform/scene/object.h"
#include "platform/tween/tween.h"

namespace eng {

void ShowcaseMotion::start() {
    const Vec3 target = transform().localPosition() + offset;
    moveTo(gameObject(), target, duration, Space::Self).setEase(Ease::InOutSine).setLoop(TweenLoop::PingPong);
}

void ShowcaseMotion::update() {
    // A long object name is cut to fit these 64 bytes, terminator included.
    char line[64];
    std::snprintf(line, sizeof line, "%s height %.2f m", gameObject().name().c_str(), transform().position().y);
    debugText(line);
}

}  // namespace eng
