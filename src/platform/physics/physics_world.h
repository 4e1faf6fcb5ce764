#pragma once
// PhysicsWorld: the simulation of one World. It steps once per physics step, keeps bodies and
// transforms in sync both ways (writing a transform teleports its body; kinematic bodies follow theirs),
// answers ray, sweep and overlap queries, and reports contacts and triggers after each step.
//
// Callback order: after each step every touching collider pair (sorted by the colliders' handles) gives one
// enter, stay or exit, delivered to the components of the first collider's object (and of its body's
// object when that is another), then to the second's. When a collider is disabled, deactivated or removed,
// the other side gets its exits at once.
#include <array>
#include <cstdint>
#include <memory>
#include <span>

#include "platform/math/mathf.h"
#include "platform/math/quat.h"
#include "platform/physics/physics_types.h"
#include "platform/scene/engine_system.h"

namespace eng {

class World;
class Collider;
class Component;
class GameObject;
namespace detail {
struct PhysicsState;
}

class PhysicsWorld : public EngineSystem {
public:
    // Adds itself to the world's systems and takes the loaded project's physics settings (gravity, whether
    // queries hit triggers, the layer collision matrix); set them here afterwards to differ.
    explicit PhysicsWorld(World& world);
    ~PhysicsWorld() override;
    PhysicsWorld(const PhysicsWorld&) = delete;
    PhysicsWorld& operator=(const PhysicsWorld&) = delete;

    static PhysicsWorld* of(const World* world);  // null when the world has no physics
    World& world() const { return world_; }

    Vec3 gravity() const;
    void setGravity(const Vec3& gravity);
    // Whether queries report trigger volumes unless a query says otherwise (default: they do).
    bool queriesHitTriggers() const { return queriesHitTriggers_; }
    void setQueriesHitTriggers(bool hit) { queriesHitTriggers_ = hit; }

    // Whether every query first pushes transforms written since the last step (default: yes). Off, queries
    // see colliders created this frame but moved ones only after the next step or syncTransforms(); that
    // saves each query a pass over every physics object (about 8 µs with 500 bodies).
    bool autoSyncTransforms() const { return autoSyncTransforms_; }
    void setAutoSyncTransforms(bool sync) { autoSyncTransforms_ = sync; }

    // Layer collision matrix: row `layer` is the mask of layers it collides with (all on by default).
    bool layersCollide(int a, int b) const;
    void setLayerCollision(int a, int b, bool collide);
    void setCollisionMatrix(const std::array<uint32_t, kLayerCount>& rows);

    // --- Queries ---
    // Directions need not be unit length (they are normalised). A zero or negative distance reports nothing; an infinite one
    // reaches the edge of the world. Rays do not report colliders they start inside, nor the back faces
    // of meshes; sweeps ignore colliders they start inside. Buffers are filled up to their size with the
    // nearest hits first (overlaps in collider order); the return value is how many were written.
    bool raycast(const Vec3& origin, const Vec3& direction, RaycastHit& hit, float maxDistance = mathf::kInfinity,
                 uint32_t layerMask = kAllLayers,
                 QueryTriggerInteraction triggers = QueryTriggerInteraction::UseGlobal) const;
    int raycastAll(const Vec3& origin, const Vec3& direction, std::span<RaycastHit> hits,
                   float maxDistance = mathf::kInfinity, uint32_t layerMask = kAllLayers,
                   QueryTriggerInteraction triggers = QueryTriggerInteraction::UseGlobal) const;
    bool linecast(const Vec3& start, const Vec3& end, RaycastHit& hit, uint32_t layerMask = kAllLayers,
                  QueryTriggerInteraction triggers = QueryTriggerInteraction::UseGlobal) const;
    bool sphereCast(const Vec3& origin, float radius, const Vec3& direction, RaycastHit& hit,
                    float maxDistance = mathf::kInfinity, uint32_t layerMask = kAllLayers,
                    QueryTriggerInteraction triggers = QueryTriggerInteraction::UseGlobal) const;
    bool capsuleCast(const Vec3& point1, const Vec3& point2, float radius, const Vec3& direction, RaycastHit& hit,
                     float maxDistance = mathf::kInfinity, uint32_t layerMask = kAllLayers,
                     QueryTriggerInteraction triggers = QueryTriggerInteraction::UseGlobal) const;
    bool boxCast(const Vec3& center, const Vec3& halfExtents, const Vec3& direction, RaycastHit& hit,
                 const Quat& orientation = Quat::identity(), float maxDistance = mathf::kInfinity,
                 uint32_t layerMask = kAllLayers,
                 QueryTriggerInteraction triggers = QueryTriggerInteraction::UseGlobal) const;
    int overlapCapsule(const Vec3& point0, const Vec3& point1, float radius, std::span<Collider*> results,
                       uint32_t layerMask = kAllLayers,
                       QueryTriggerInteraction triggers = QueryTriggerInteraction::UseGlobal) const;
    bool checkCapsule(const Vec3& point0, const Vec3& point1, float radius, uint32_t layerMask = kAllLayers,
                      QueryTriggerInteraction triggers = QueryTriggerInteraction::UseGlobal) const;
    bool checkSphere(const Vec3& position, float radius, uint32_t layerMask = kAllLayers,
                     QueryTriggerInteraction triggers = QueryTriggerInteraction::UseGlobal) const;
    bool checkBox(const Vec3& center, const Vec3& halfExtents, const Quat& orientation = Quat::identity(),
                  uint32_t layerMask = kAllLayers,
                  QueryTriggerInteraction triggers = QueryTriggerInteraction::UseGlobal) const;
    int overlapSphere(const Vec3& position, float radius, std::span<Collider*> results,
                      uint32_t layerMask = kAllLayers,
                      QueryTriggerInteraction triggers = QueryTriggerInteraction::UseGlobal) const;
    int overlapBox(const Vec3& center, const Vec3& halfExtents, std::span<Collider*> results,
                   const Quat& orientation = Quat::identity(), uint32_t layerMask = kAllLayers,
                   QueryTriggerInteraction triggers = QueryTriggerInteraction::UseGlobal) const;

    // Pushes transforms written since the last step into the simulation now. Steps do this themselves, and
    // so do queries while autoSyncTransforms() is on.
    void syncTransforms();

    // --- Engine hooks ---
    int priority() const override { return 100; }  // after animators, before later systems
    void onFrameStart() override;
    void onBeforeFixedStep() override;
    void onFixedStep(float step) override;

    // --- Internal to the physics package ---
    void markDirty(GameObject& object);          // rebuild the Bullet objects of this object's body or colliders
    void componentLeaving(Component& component);  // a collider or body stops taking part: exits, then removal
    detail::PhysicsState& state() const { return *state_; }

private:
    void pushPoses(bool stepping);  // transforms written by game code (and, at a step, moves) into Bullet

    World& world_;
    std::unique_ptr<detail::PhysicsState> state_;
    uint64_t syncedChangeCount_ = ~uint64_t{0};  // Transform::changeCount() at the last push
    bool queriesHitTriggers_ = true;
    bool autoSyncTransforms_ = true;
};

}  // namespace eng
