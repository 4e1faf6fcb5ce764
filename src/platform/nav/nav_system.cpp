/*
 * Couples the scene's agents and obstacles to a Detour crowd and advances it once a frame. The
 * constructor builds the crowd and attaches the components already enabled; attach and detach then
 * keep the lists and the crowd slots in step, with index_ and indices_ naming the slots a
 * component holds. Within a step, obstacle circles are written in first, then agents are placed
 * again if moved and their parameters refreshed, then the crowd updates, and last the results go
 * back to the transforms.
 */
#include "platform/nav/nav_system.h"

#include <DetourCommon.h>

#include <algorithm>
#include <string>

#include "platform/core/log.h"
#include "platform/nav/nav_agent.h"
#include "platform/nav/nav_crowd.h"
#include "platform/nav/nav_obstacle.h"
#include "platform/scene/world.h"
#include "platform/time/time.h"

namespace eng {

namespace {

// Radius the crowd sizes its placement search and neighbour grid for.
constexpr float kCrowdAgentRadius = 2.0f;
// An agent within this of its stopping point has arrived (the crowd eases in and never quite lands).
constexpr float kArrivalTolerance = 0.05f;
// Turning to face the walk starts above this speed, so a standing agent keeps its heading.
constexpr float kTurnSpeedThreshold = 0.1f;

// Built on first use, so the list exists whatever order other static objects start in.
std::vector<NavSystem*>& navSystems() {
    static std::vector<NavSystem*> systems;
    return systems;
}

Vec3 horizontal(const Vec3& v) { return {v.x, 0, v.z}; }

// Adds up the walk left along the crowd's corners, ignoring height. The crowd holds just the next
// few corners, so unless the last one is flagged as the path's end the sum would be too short and
// the answer is no. Legs of 3 m and 1 m give 4, far from a stop of 0.05.
bool reachedStop(const dtCrowdAgent& ag, float stop) {
    if (ag.ncorners == 0) return true;
    if (!(ag.cornerFlags[ag.ncorners - 1] & DT_STRAIGHTPATH_END)) return false;
    float along = 0;
    Vec3 from = detail::fromDt(ag.npos);
    for (int i = 0; i < ag.ncorners; ++i) {
        const Vec3 corner = detail::fromDt(&ag.cornerVerts[i * 3]);
        along += length(horizontal(corner - from));
        from = corner;
    }
    return along <= stop;
}

dtCrowdAgentParams obstacleParams(float radius, float height) {
    dtCrowdAgentParams p{};
    p.radius = radius;
    p.height = height;
    p.collisionQueryRange = radius;
    return p;  // no speed and no steering: the crowd only sees it as a moving circle
}

}  // namespace

namespace detail {

// Finds or makes the crowd filter for an area mask, so agents with equal masks share one. The low
// 16 bits are kept, one per area: kNavAllAreas becomes 0xFFFF. Slots are not given back here, and
// once they run out a new mask gets slot 0, with a single warning.
int NavCrowdState::filterSlot(uint32_t areaMask) {
    const auto mask = static_cast<uint16_t>(areaMask & 0xFFFFu);
    for (int i = 0; i < slotsUsed; ++i)
        if (slotMasks[static_cast<size_t>(i)] == mask) return i;
    if (slotsUsed == DT_CROWD_MAX_QUERY_FILTER_TYPE) {
        if (!slotsFullWarned) {
            log::warning("Navigation: agents use more than " + std::to_string(DT_CROWD_MAX_QUERY_FILTER_TYPE) +
                         " different area masks; the rest walk all areas");
            slotsFullWarned = true;
        }
        return 0;
    }
    slotMasks[static_cast<size_t>(slotsUsed)] = mask;
    setFilterMask(*crowd->getEditableFilter(slotsUsed), mask);
    return slotsUsed++;
}

// Worked out again for each placed agent on every step, so a changed speed, radius or mask counts
// from the next step.
dtCrowdAgentParams crowdParams(const NavMeshAgent& agent, NavCrowdState& crowd) {
    dtCrowdAgentParams p{};
    p.radius = agent.radius;
    p.height = agent.height;
    p.maxAcceleration = agent.acceleration;
    p.maxSpeed = agent.speed;
    // Twelve radii but at least 4 m: a radius of 0.5 gives 6 m, while 0.2 would give 2.4 and is
    // raised to 4.
    p.collisionQueryRange = std::max(agent.radius * 12.0f, 4.0f);
    p.pathOptimizationRange = agent.radius * 30.0f;
    // Turn anticipation and path optimisation keep agents from wedging between a wall and a neighbour.
    p.updateFlags = DT_CROWD_ANTICIPATE_TURNS | DT_CROWD_OPTIMIZE_VIS | DT_CROWD_OPTIMIZE_TOPO;
    // Avoidance priority: 0 walks straight on and everyone else steers around it; higher numbers keep
    // more room from neighbours.
    if (agent.avoidancePriority > 0) p.updateFlags |= DT_CROWD_OBSTACLE_AVOIDANCE | DT_CROWD_SEPARATION;
    // Priority 50 gives a weight of 2 and 25 gives 1.
    p.separationWeight = 2.0f * static_cast<float>(agent.avoidancePriority) / 50.0f;
    // Set 0 is the one the constructor tunes.
    p.obstacleAvoidanceType = 0;
    p.queryFilterType = static_cast<unsigned char>(crowd.filterSlot(static_cast<uint32_t>(agent.areaMask)));
    return p;
}

}  // namespace detail

// Members start in declaration order: mesh_ takes the mesh first, so query_ is built on the member
// and not on the moved-from argument.
NavSystem::NavSystem(World& world, NavMesh mesh)
    : world_(world), mesh_(std::move(mesh)), query_(mesh_), crowd_(std::make_unique<detail::NavCrowdState>()) {
    crowd_->query = &query_.state();
    if (dtNavMesh* detour = mesh_.data().mesh.get()) {
        crowd_->crowd.reset(dtAllocCrowd());
        if (!crowd_->crowd || !crowd_->crowd->init(kMaxCrowdAgents, kCrowdAgentRadius, detour)) {
            log::error("Navigation: the crowd could not be set up; agents will not move");
            // With the crowd dropped, the null check in onAnimationPass() keeps step() from
            // running.
            crowd_->crowd.reset();
        } else {
            // The setter replaces the whole set, so the current values are copied and only the
            // sampling ones changed.
            dtObstacleAvoidanceParams avoid = *crowd_->crowd->getObstacleAvoidanceParams(0);
            avoid.velBias = 0.5f;
            avoid.adaptiveDivs = 7;
            avoid.adaptiveRings = 2;
            avoid.adaptiveDepth = 3;
            crowd_->crowd->setObstacleAvoidanceParams(0, &avoid);
        }
    }
    navSystems().push_back(this);
    world_.addSystem(*this);
    std::vector<NavMeshAgent*> agents;
    std::vector<NavMeshObstacle*> obstacles;
    world_.findObjectsOfType(agents);
    world_.findObjectsOfType(obstacles);
    for (NavMeshAgent* a : agents)
        if (a->enabled()) attach(*a);
    for (NavMeshObstacle* o : obstacles)
        if (o->enabled()) attach(*o);
}

// Components may outlive the system, so their links are cleared here. Their slots need no removal,
// as the crowd goes with the system.
NavSystem::~NavSystem() {
    for (NavMeshAgent* a : agents_) {
        a->system_ = nullptr;
        a->index_ = -1;
    }
    for (NavMeshObstacle* o : obstacles_) {
        o->system_ = nullptr;
        o->indices_.clear();
    }
    world_.removeSystem(*this);
    std::erase(navSystems(), this);
}

NavSystem* NavSystem::of(const World* world) {
    for (NavSystem* s : navSystems())
        if (&s->world_ == world) return s;
    return nullptr;
}

// An agent that cannot be placed stays listed, but step() passes over it and does not try again.
void NavSystem::attach(NavMeshAgent& agent) {
    if (agent.system_ == this) return;
    agent.system_ = this;
    agents_.push_back(&agent);
    if (!agent.place(agent.transform().position()))
        log::warning("NavMeshAgent \"" + agent.gameObject().name() + "\": no navigation mesh within " +
                     std::to_string(agent.snapDistance()) + " m; it stays off the mesh");
}

// The slot is freed before the index is forgotten; the crowd reuses slots, so a stale index could
// reach another agent.
void NavSystem::detach(NavMeshAgent& agent) {
    if (agent.index_ >= 0 && crowd_->crowd) crowd_->crowd->removeAgent(agent.index_);
    agent.index_ = -1;
    agent.system_ = nullptr;
    std::erase(agents_, &agent);
}

// Takes no slots yet: with indices_ empty, the next step() sees a different count and adds the
// circles.
void NavSystem::attach(NavMeshObstacle& obstacle) {
    if (obstacle.system_ == this) return;
    obstacle.system_ = this;
    obstacles_.push_back(&obstacle);
}

void NavSystem::detach(NavMeshObstacle& obstacle) {
    for (int index : obstacle.indices_)
        if (crowd_->crowd) crowd_->crowd->removeAgent(index);
    obstacle.indices_.clear();
    obstacle.last_.clear();
    obstacle.system_ = nullptr;
    std::erase(obstacles_, &obstacle);
}

// A frame in which no time passes is skipped, because step() divides by dt.
void NavSystem::onAnimationPass() {
    const float dt = std::min(Time::deltaTime(), kMaxStep);
    if (dt > 0 && crowd_->crowd) step(dt);
}

// The crowd always eases an agent into the end of its path. Without auto-braking, the last stretch is
// walked at full speed straight at the end instead; at the stopping point the agent drops its target
// and slows at its acceleration (so it runs on a little, as a walker that does not brake would).
void NavSystem::coast(NavMeshAgent& a) {
    dtCrowd& crowd = *crowd_->crowd;
    const dtCrowdAgent& ag = *crowd.getAgent(a.index_);
    const Vec3 toEnd = horizontal(a.target_ - detail::fromDt(ag.npos));
    // Already coasting. The second test catches an end that now lies behind: at 5 m/s a 0.1 s step
    // covers 0.5 m and can jump clean over the 0.05 m tolerance.
    if (ag.targetState == DT_CROWDAGENT_TARGET_VELOCITY) {
        if (length(toEnd) <= std::max(a.stoppingDistance, kArrivalTolerance) || dot(toEnd, detail::fromDt(ag.vel)) < 0) {
            crowd.resetMoveTarget(a.index_);
            a.arrived_ = true;
            return;
        }
    } else if (ag.targetState != DT_CROWDAGENT_TARGET_VALID || ag.ncorners == 0 ||
               !(ag.cornerFlags[ag.ncorners - 1] & DT_STRAIGHTPATH_END) || ag.ncorners > 1 ||
               length(toEnd) > a.radius * 2) {  // the crowd slows agents over the last two radii
        // Not on the last short straight yet, so the crowd goes on steering along the path.
        return;
    }
    // Asked for anew each step, so the heading keeps pointing at the end and a changed speed is
    // taken up.
    const Vec3 velocity = normalize(toEnd) * a.speed;
    crowd.requestMoveVelocity(a.index_, detail::toDt(velocity));
}

void NavSystem::step(float dt) {
    dtCrowd& crowd = *crowd_->crowd;
    std::vector<NavMeshObstacle::Circle>& circles = circles_;
    for (NavMeshObstacle* o : obstacles_) {
        circles.clear();
        o->circles(circles);
        if (circles.size() != o->indices_.size()) {  // first frame, or the shape changed
            for (int index : o->indices_) crowd.removeAgent(index);
            o->indices_.clear();
            o->last_.clear();
            for (const auto& c : circles) {
                const dtCrowdAgentParams p = obstacleParams(c.radius, c.height);
                const int index = crowd.addAgent(detail::toDt(c.position), &p);
                // The crowd is full. The obstacle keeps the circles it got, and the differing
                // count makes the next step add them all again.
                if (index < 0) break;
                // Never walking: the crowd neither steers nor pushes it, but neighbours avoid it.
                crowd.getEditableAgent(index)->state = DT_CROWDAGENT_STATE_INVALID;
                o->indices_.push_back(index);
                o->last_.push_back(c.position);
            }
        }
        // Runs over the slots and not the circles, since a full crowd may have taken fewer.
        for (size_t i = 0; i < o->indices_.size(); ++i) {
            dtCrowdAgent* ag = crowd.getEditableAgent(o->indices_[i]);
            // A circle that moved 0.2 m in a 0.05 s step counts as 4 m/s; one just added has last_
            // at its own position and counts as standing.
            const Vec3 velocity = horizontal(circles[i].position - o->last_[i]) / dt;
            // Written straight into the crowd's record, because its update does not move agents in
            // the invalid state.
            dtVcopy(ag->npos, detail::toDt(circles[i].position));
            dtVcopy(ag->vel, detail::toDt(velocity));
            dtVcopy(ag->nvel, detail::toDt(velocity));
            ag->params.radius = circles[i].radius;
            ag->params.height = circles[i].height;
            o->last_[i] = circles[i].position;
        }
    }

    for (NavMeshAgent* a : agents_) {
        if (a->index_ < 0) continue;
        if (a->updatePosition) {
            const Vec3 position = a->transform().position();
            if (distance(position, a->lastWritten_) > 1e-3f) {  // moved by someone else: follow it
                crowd.removeAgent(a->index_);
                a->index_ = -1;
                if (!a->place(position)) {
                    log::warning("NavMeshAgent \"" + a->gameObject().name() +
                                 "\": moved off the navigation mesh; it stays off the mesh");
                    continue;
                }
                // The new slot knows no target, so a walk under way has to be requested again.
                if (a->hasDestination_ && !a->arrived_ && !a->stopped_) a->requestTarget();
            }
        }
        const dtCrowdAgentParams p = detail::crowdParams(*a, *crowd_);
        crowd.updateAgentParameters(a->index_, &p);
        // Has to come before the update for the requested velocity to count in this step.
        if (!a->autoBraking && a->hasDestination_ && !a->arrived_ && !a->stopped_) coast(*a);
    }

    crowd.update(dt, nullptr);

    for (NavMeshAgent* a : agents_) {
        if (a->index_ < 0) continue;
        const dtCrowdAgent& ag = *crowd.getAgent(a->index_);
        // No path was found. Dropping the destination also keeps later steps from coasting or
        // asking for it again.
        if (ag.targetState == DT_CROWDAGENT_TARGET_FAILED) a->hasDestination_ = false;
        // A coasting agent has a velocity target instead, so it skips this test and coast()
        // decides its arrival.
        if (ag.targetState == DT_CROWDAGENT_TARGET_VALID &&
            reachedStop(ag, std::max(a->stoppingDistance, kArrivalTolerance))) {
            crowd.resetMoveTarget(a->index_);
            a->arrived_ = true;
        }
        Transform& t = a->transform();
        if (a->updatePosition) {
            // The next step compares the transform with this value to notice a move from outside.
            a->lastWritten_ = detail::fromDt(ag.npos);
            t.setPosition(a->lastWritten_);
        }
        // Height is dropped so that walking up a slope does not tilt the agent.
        const Vec3 walk = horizontal(detail::fromDt(ag.vel));
        if (a->updateRotation && length(walk) > kTurnSpeedThreshold)
            t.setRotation(rotateTowards(t.rotation(), lookRotation(walk), a->angularSpeed * dt));
    }
}

}  // namespace eng
