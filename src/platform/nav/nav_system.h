#pragma once
// NavSystem: the navigation of one World. It owns the baked mesh, answers queries and moves every
// NavMeshAgent once per frame (in the animation pass, before animators read the agents) through the
// crowd simulation, which steers agents around each other and around NavMeshObstacles.
//
// One owner per agent position: while an agent's updatePosition is on, the crowd writes the transform's
// position (a transform moved by someone else teleports the agent there); with it off, the owner moves
// the body and may set the agent's nextPosition.
#include <memory>
#include <vector>

#include "platform/nav/nav_mesh.h"
#include "platform/nav/nav_obstacle.h"
#include "platform/nav/nav_query.h"
#include "platform/scene/engine_system.h"

namespace eng {

class World;
class NavMeshAgent;
namespace detail {
struct NavCrowdState;
}

class NavSystem : public EngineSystem {
public:
    // Adds itself to the world's systems and takes in the agents already there. Make it after its world
    // and end it before the world ends.
    NavSystem(World& world, NavMesh mesh);
    ~NavSystem() override;
    NavSystem(const NavSystem&) = delete;
    NavSystem& operator=(const NavSystem&) = delete;

    static NavSystem* of(const World* world);  // null when the world has no navigation
    World& world() const { return world_; }
    const NavMesh& mesh() const { return mesh_; }
    const NavQuery& query() const { return query_; }

    // Longest crowd step: a long frame is simulated as this much, since big steps scatter agents.
    static constexpr float kMaxStep = 0.1f;
    static constexpr int kMaxCrowdAgents = 512;  // agents and obstacle circles together

    int priority() const override { return -50; }
    void onAnimationPass() override;

    // Internal to the navigation package.
    void attach(NavMeshAgent& agent);
    void detach(NavMeshAgent& agent);
    void attach(NavMeshObstacle& obstacle);
    void detach(NavMeshObstacle& obstacle);
    detail::NavCrowdState& crowd() const { return *crowd_; }

private:
    void step(float dt);
    void coast(NavMeshAgent& agent);

    World& world_;
    NavMesh mesh_;
    NavQuery query_;
    std::unique_ptr<detail::NavCrowdState> crowd_;
    std::vector<NavMeshAgent*> agents_;
    std::vector<NavMeshObstacle*> obstacles_;
    std::vector<NavMeshObstacle::Circle> circles_;  // reused every frame
};

}  // namespace eng
