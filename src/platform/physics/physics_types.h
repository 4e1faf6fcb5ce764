#pragma once
// Plain physics data shared by bodies, colliders and queries: force modes, axis locks, surface materials,
// layer masks, query hits and contact reports. Units: metres, kilograms, seconds, radians for angular
// velocity. World axes: +X right, +Y up, +Z forward.
#include "platform/scene/layers.h"
#include <cstdint>
#include <vector>

#include "platform/math/vec.h"

namespace eng {

class Collider;
class Rigidbody;
class GameObject;

inline constexpr uint32_t kAllLayers = 0xffffffffu;

enum class ForceMode {
    Force,           // newtons, applied over the physics step, scaled by mass
    Acceleration,    // m/s², applied over the physics step, mass ignored
    Impulse,         // newton-seconds, applied at once, scaled by mass
    VelocityChange,  // m/s, applied at once, mass ignored
};

// Axis locks of a body (bit flags, combine with |).
enum RigidbodyConstraints : uint32_t {
    kFreezeNone = 0,
    kFreezePositionX = 1u << 1,
    kFreezePositionY = 1u << 2,
    kFreezePositionZ = 1u << 3,
    kFreezeRotationX = 1u << 4,
    kFreezeRotationY = 1u << 5,
    kFreezeRotationZ = 1u << 6,
    kFreezePosition = kFreezePositionX | kFreezePositionY | kFreezePositionZ,
    kFreezeRotation = kFreezeRotationX | kFreezeRotationY | kFreezeRotationZ,
    kFreezeAll = kFreezePosition | kFreezeRotation,
};

// Whether a body's moves within a step are swept (fast bodies such as bullets and thrown props): every
// continuous mode sweeps, so the body neither tunnels through thin walls nor skips trigger volumes.
enum class CollisionDetectionMode { Discrete, Continuous, ContinuousDynamic, ContinuousSpeculative };

// Whether the rendered pose of a body is blended between physics steps.
enum class RigidbodyInterpolation { None, Interpolate };

// How the friction or bounciness of two touching surfaces is combined.
enum class CombineMode { Average, Minimum, Multiply, Maximum };

struct PhysicMaterial {
    float dynamicFriction = 0.6f;
    float staticFriction = 0.6f;
    float bounciness = 0;
    CombineMode frictionCombine = CombineMode::Average;
    CombineMode bounceCombine = CombineMode::Average;
};

// Whether a query reports trigger volumes: the world's setting, or an override.
enum class QueryTriggerInteraction { UseGlobal, Ignore, Collide };

struct RaycastHit {
    Vec3 point;
    Vec3 normal;
    float distance = 0;
    Collider* collider = nullptr;
    Rigidbody* rigidbody = nullptr;  // the body the collider is attached to, if any
    GameObject* gameObject = nullptr;
    int triangleIndex = -1;  // mesh colliders only
};

struct ContactPoint {
    Vec3 point;
    Vec3 normal;  // points from the other collider toward this one
    float separation = 0;  // negative when penetrating
};

// A solid contact as seen by one side: the fields name the other side.
struct Collision {
    std::vector<ContactPoint> contacts;
    Vec3 relativeVelocity;  // the other body's velocity minus this one's, before the step resolved the contact
    Vec3 impulse;           // total impulse the step applied at the contact, pushing this side
    Collider* collider = nullptr;
    Rigidbody* rigidbody = nullptr;
    GameObject* gameObject = nullptr;
};

}  // namespace eng
