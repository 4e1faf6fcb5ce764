/*
 * Ties a component to one agent of a Detour crowd owned by the world's NavSystem. place snaps a
 * position to the mesh and gets the crowd index that the other methods use to steer, move or query
 * the agent. destination_ keeps the point the caller asked for and target_ the point found on the
 * mesh. Stopping drops the crowd's target but keeps target_, so that resuming can request it
 * again.
 */
#include "platform/nav/nav_agent.h"

#include <DetourCommon.h>

#include <algorithm>
#include <cmath>
#include <string>

#include "platform/core/log.h"
#include "platform/nav/nav_crowd.h"
#include "platform/nav/nav_system.h"
#include "platform/scene/object.h"
#include "platform/scene/world.h"

namespace eng {

namespace {

bool targetPending(const dtCrowdAgent& ag) {
    // These states span a request from its start until its path is found; a valid, failed or
    // absent target does not count as pending.
    return ag.targetState == DT_CROWDAGENT_TARGET_REQUESTING || ag.targetState == DT_CROWDAGENT_TARGET_WAITING_FOR_QUEUE ||
           ag.targetState == DT_CROWDAGENT_TARGET_WAITING_FOR_PATH;
}

Vec3 horizontal(const Vec3& v) { return {v.x, 0, v.z}; }

}  // namespace

void NavMeshAgent::onEnable() {
    if (NavSystem* system = NavSystem::of(gameObject().world())) {
        system->attach(*this);
        return;
    }
    log::warning("NavMeshAgent \"" + gameObject().name() + "\": this world has no navigation mesh");
}

void NavMeshAgent::onDisable() {
    // system_ can be null here, since onEnable may have found no navigation system. stopped_ is
    // left as it is.
    if (system_) system_->detach(*this);
    hasDestination_ = false;
    arrived_ = false;
}

void NavMeshAgent::onValidate() {
    // Not-a-number settings would spread through the whole crowd: they fall back to the defaults.
    const NavMeshAgent defaults;
    auto atLeast = [](float& value, float lowest, float fallback) {
        // The finite test has to come first, because std::max returns its first argument when that
        // is not a number. A speed of -3 becomes 0, while an infinite one takes the default.
        value = std::isfinite(value) ? std::max(value, lowest) : fallback;
    };
    atLeast(speed, 0.0f, defaults.speed);
    atLeast(angularSpeed, 0.0f, defaults.angularSpeed);
    atLeast(acceleration, 0.0f, defaults.acceleration);
    atLeast(radius, 0.01f, defaults.radius);
    atLeast(height, 0.01f, defaults.height);
    atLeast(stoppingDistance, 0.0f, defaults.stoppingDistance);
    avoidancePriority = std::clamp(avoidancePriority, 0, 99);
}

bool NavMeshAgent::place(const Vec3& position) {
    dtCrowd* crowd = system_ ? system_->crowd().crowd.get() : nullptr;
    if (!crowd) return false;
    const NavHit hit = system_->query().samplePosition(position, snapDistance(), mask());
    if (!hit.hit) return false;
    const dtCrowdAgentParams params = detail::crowdParams(*this, system_->crowd());
    // A negative index means the crowd had no free slot.
    index_ = crowd->addAgent(detail::toDt(hit.position), &params);
    if (index_ < 0) {
        log::warning("NavMeshAgent \"" + gameObject().name() + "\": the crowd is full (" +
                     std::to_string(NavSystem::kMaxCrowdAgents) + "); it stays off the mesh");
        return false;
    }
    lastWritten_ = hit.position;
    if (updatePosition) transform().setPosition(hit.position);
    return true;
}

// Callers check isOnNavMesh first, as system_ and index_ are used unchecked. The polygon is looked
// up again so that the current mask applies; if none is found, no request is made.
void NavMeshAgent::requestTarget() {
    const detail::NavQueryState& query = *system_->crowd().query;
    Vec3 onMesh;
    const dtPolyRef ref = query.nearest(target_, query.extents, mask(), onMesh);
    if (ref) system_->crowd().crowd->requestMoveTarget(index_, ref, detail::toDt(onMesh));
}

bool NavMeshAgent::setDestination(const Vec3& target) {
    if (!detail::finiteNavInput(target, "setDestination")) return false;
    // Stored before the mesh checks, so it holds the requested point even when the call then
    // returns false.
    destination_ = target;
    if (!isOnNavMesh()) {
        hasDestination_ = false;
        return false;
    }
    const detail::NavQueryState& query = *system_->crowd().query;
    Vec3 onMesh;
    const dtPolyRef ref = query.nearest(target, query.extents, mask(), onMesh);
    if (!ref) {
        // A target with no mesh near it also cancels the move already under way.
        resetPath();
        return false;
    }
    target_ = onMesh;
    hasDestination_ = true;
    arrived_ = false;
    // A stopped agent only remembers the target and still returns true; setStopped(false) sends
    // the request later.
    if (!stopped_) system_->crowd().crowd->requestMoveTarget(index_, ref, detail::toDt(onMesh));
    return true;
}

void NavMeshAgent::resetPath() {
    if (isOnNavMesh()) system_->crowd().crowd->resetMoveTarget(index_);
    hasDestination_ = false;
    arrived_ = false;
}

void NavMeshAgent::setStopped(bool stopped) {
    if (stopped == stopped_) return;
    stopped_ = stopped;
    if (!isOnNavMesh()) return;
    // hasDestination_ survives the reset, which lets the branch below resume the move. An agent
    // that has arrived is not sent off again.
    if (stopped_) system_->crowd().crowd->resetMoveTarget(index_);
    else if (hasDestination_ && !arrived_) requestTarget();
}

bool NavMeshAgent::pathPending() const {
    return isOnNavMesh() && hasDestination_ && !stopped_ && targetPending(*system_->crowd().crowd->getAgent(index_));
}

// Also true for a stopped agent with a destination, because pathPending is false while stopped.
bool NavMeshAgent::hasPath() const { return isOnNavMesh() && hasDestination_ && !pathPending(); }

float NavMeshAgent::remainingDistance() const {
    if (!hasPath()) return pathPending() ? mathf::kInfinity : 0.0f;
    const dtCrowdAgent& ag = *system_->crowd().crowd->getAgent(index_);
    const Vec3 from = detail::fromDt(ag.npos);
    // Here the distance is direct and ignores height: from (0, 0, 0) to (3, 5, 4) it is 5.
    if (arrived_ || stopped_ || ag.targetState == DT_CROWDAGENT_TARGET_VELOCITY) return length(horizontal(target_ - from));
    const detail::NavQueryState& query = *system_->crowd().query;
    // Straightens the corridor's polygons into corner points, whose gaps are summed below. Corners
    // (3, 0, 0) and (3, 0, 4) seen from the origin give 3 + 4 = 7; no corners give 0.
    const int corners = query.straightPath(from, target_, ag.corridor.getPath(), ag.corridor.getPathCount());
    float along = 0;
    Vec3 previous = from;
    for (int i = 0; i < corners; ++i) {
        const Vec3 corner = detail::fromDt(&query.straight[static_cast<size_t>(i) * 3]);
        along += distance(previous, corner);
        previous = corner;
    }
    return along;
}

bool NavMeshAgent::warp(const Vec3& position) {
    if (!detail::finiteNavInput(position, "warp") || !system_) return false;
    // The old agent goes before the new place is tried, so a failed warp leaves the component off
    // the mesh and without a destination.
    if (index_ >= 0) system_->crowd().crowd->removeAgent(index_);
    index_ = -1;
    hasDestination_ = false;
    arrived_ = false;
    return place(position);
}

void NavMeshAgent::move(const Vec3& offset) {
    if (!detail::finiteNavInput(offset, "move") || !isOnNavMesh()) return;
    setNextPosition(nextPosition() + offset);
    if (!updatePosition) return;
    // Read back rather than computed, because setNextPosition may have held the agent at the
    // mesh's edge.
    lastWritten_ = nextPosition();
    transform().setPosition(lastWritten_);
}

Vec3 NavMeshAgent::nextPosition() const {
    if (!isOnNavMesh()) return transform().position();
    return detail::fromDt(system_->crowd().crowd->getAgent(index_)->npos);
}

void NavMeshAgent::setNextPosition(const Vec3& position) {
    if (!detail::finiteNavInput(position, "setNextPosition") || !isOnNavMesh()) return;
    detail::NavCrowdState& crowd = system_->crowd();
    dtCrowdAgent* ag = crowd.crowd->getEditableAgent(index_);
    // Slides along the mesh from the corridor's current position, so walls limit the move. The
    // result is copied to npos to keep the crowd's position and the corridor in agreement.
    ag->corridor.movePosition(detail::toDt(position), crowd.query->query.get(), &crowd.filterFor(mask()));
    dtVcopy(ag->npos, ag->corridor.getPos());
}

Vec3 NavMeshAgent::velocity() const {
    return isOnNavMesh() ? detail::fromDt(system_->crowd().crowd->getAgent(index_)->vel) : Vec3::zero();
}

Vec3 NavMeshAgent::desiredVelocity() const {
    // nvel is the velocity picked after obstacle avoidance; vel approaches it within the
    // acceleration limit, so the two differ while the agent speeds up or turns.
    return isOnNavMesh() ? detail::fromDt(system_->crowd().crowd->getAgent(index_)->nvel) : Vec3::zero();
}

}  // namespace eng
