#pragma once
// NavMeshAgent: a character that walks the navigation mesh. Give it a destination and the crowd steers
// it there along the shortest path, or push it yourself with move(); either way it stays on the mesh.
#include "platform/math/vec.h"
#include "platform/scene/component.h"

namespace eng {

class NavSystem;

class NavMeshAgent : public Component {
public:
    // --- Settings ---
    float speed = 3.5f;          // top speed along a path, m/s
    float angularSpeed = 120.0f;  // turn rate while updateRotation is on, degrees/s
    float acceleration = 8.0f;    // m/s^2
    float radius = 0.5f;
    float height = 2.0f;
    int avoidancePriority = 50;  // 0 (others give way to it) .. 99 (gives way most)
    float stoppingDistance = 0.0f;
    bool autoBraking = true;     // slow down into the end of the path (off: full speed to the stopping point)
    bool updatePosition = true;  // the crowd writes the transform's position
    bool updateRotation = true;  // the agent turns to face where it walks
    // The areas it may walk, one bit per area (navAreaMask); -1: all. Pedestrians keep to the pavements
    // with navAreaMask(their pavement area).
    int areaMask = -1;

    void onEnable() override;
    void onDisable() override;
    void onValidate() override;

    // --- Paths ---
    // Plans a path to the mesh point at `target`. False, with the agent idle, when the agent or the
    // target is off the mesh.
    bool setDestination(const Vec3& target);
    const Vec3& destination() const { return destination_; }
    void resetPath();
    bool isStopped() const { return stopped_; }
    void setStopped(bool stopped);  // keeps the path; resuming walks it again
    bool pathPending() const;
    bool hasPath() const;
    // Along the path from the agent to its end; infinite while the path is being planned, 0 without one.
    float remainingDistance() const;

    // --- Position ---
    bool isOnNavMesh() const { return index_ >= 0; }
    // Teleports onto the mesh point nearest `position` (within the snap bound) and drops the path.
    bool warp(const Vec3& position);
    // Moves by `offset` along the surface (stopped by the mesh edges), carrying the body when
    // updatePosition is on.
    void move(const Vec3& offset);
    Vec3 nextPosition() const;  // the simulated position
    void setNextPosition(const Vec3& position);
    Vec3 velocity() const;
    Vec3 desiredVelocity() const;  // where steering and avoidance want to go

    // Enabling an agent snaps it onto the mesh within this 3-D distance (at least 1 m, else its height).
    float snapDistance() const { return height > 1.0f ? height : 1.0f; }

    // Internal to the navigation package.
    int crowdIndex() const { return index_; }

private:
    friend class NavSystem;
    bool place(const Vec3& position);  // adds the agent to the crowd at the mesh point near `position`
    uint32_t mask() const { return static_cast<uint32_t>(areaMask); }
    void requestTarget();

    NavSystem* system_ = nullptr;
    int index_ = -1;
    Vec3 destination_;
    Vec3 target_;  // the destination on the mesh
    bool hasDestination_ = false;
    bool arrived_ = false;
    bool stopped_ = false;
    Vec3 lastWritten_;  // the position the crowd last gave the transform
};

}  // namespace eng
