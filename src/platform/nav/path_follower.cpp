/*
 * Moves an object along its waypoints by spending a distance budget each frame, so one frame can
 * pass several points. The position is worked out in a local copy and written to the transform
 * once, at the end of the frame's walk or of the route. finish() resets the walk before it sends
 * the end-of-path calls, so a called method can start a new one.
 */
#include "platform/nav/path_follower.h"

#include <algorithm>
#include <cmath>

#include "platform/core/log.h"
#include "platform/math/quat.h"
#include "platform/scene/object.h"
#include "platform/scene/type_info.h"
#include "platform/time/time.h"

namespace eng {

namespace {

// Lets finish() warn about a name nobody answers; components already removed do not count.
bool anyComponentHas(const GameObject& target, std::string_view method) {
    return std::any_of(target.components().begin(), target.components().end(),
                       [&](const auto& c) { return !c->removed() && c->type().findMethod(method); });
}

}  // namespace

void PathFollower::onEnable() {
    if (!moving_) startMove();
}

// An infinite or NaN speed falls back to the class default, and a negative one becomes 0.
void PathFollower::onValidate() { speed = std::isfinite(speed) ? std::max(speed, 0.0f) : PathFollower().speed; }

void PathFollower::startMove() {
    moving_ = true;
    paused_ = false;
    next_ = 0;
}

void PathFollower::stop() {
    moving_ = false;
    paused_ = false;
    next_ = 0;
}

void PathFollower::update() {
    if (!moving_ || paused_) return;
    if (waypoints.empty()) {
        log::warning("PathFollower \"" + gameObject().name() + "\": the route has no waypoints; stopped");
        stop();
        return;
    }
    Transform& t = transform();
    Vec3 position = t.position();
    // At 1.5 m/s a 0.1 s frame gives 0.15 m; a waypoint 0.05 m away leaves 0.10 m for the next
    // leg.
    float budget = speed * Time::deltaTime();
    // Each waypoint is passed at most once a frame, so a route of zero length cannot spin forever.
    for (size_t passed = 0; budget > 0 && passed <= waypoints.size(); ++passed) {
        const Vec3 target = waypoints[static_cast<size_t>(next_)];
        const Vec3 toTarget = target - position;
        const float gap = length(toTarget);
        // A target straight above or below gives no heading, so the rotation stays.
        if (faceMovement && (toTarget.x != 0 || toTarget.z != 0)) t.setRotation(lookRotation({toTarget.x, 0, toTarget.z}));
        if (gap > budget) {
            position += toTarget * (budget / gap);
            break;
        }
        position = target;
        budget -= gap;
        if (++next_ < static_cast<int>(waypoints.size())) continue;
        if (!loop) {
            t.setPosition(position);
            finish();
            return;
        }
        next_ = 0;
    }
    t.setPosition(position);
}

void PathFollower::finish() {
    stop();
    for (const PathEndCall& call : onPathEnd) {
        GameObject* target = call.target.get();
        if (!target || !anyComponentHas(*target, call.method)) {
            log::warning("PathFollower \"" + gameObject().name() + "\": no component answers the end-of-path call \"" +
                         call.method + "\"; skipped");
            continue;
        }
        target->sendMessage(call.method);
    }
}

}  // namespace eng
