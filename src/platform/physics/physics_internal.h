#pragma once
// Private to src/platform/physics: the Bullet objects behind our bodies and colliders. Never include this
// from a public header.
#include <btBulletCollisionCommon.h>
#include <btBulletDynamicsCommon.h>

#include <array>
#include <memory>
#include <string_view>
#include <vector>

#include "platform/math/quat.h"
#include "platform/math/vec.h"
#include "platform/physics/mesh_grid.h"
#include "platform/physics/physics_types.h"
#include "platform/scene/handle.h"

namespace eng {
class PhysicsWorld;
class GameObject;
class Collider;
class Rigidbody;
class WheelCollider;
class Joint;
class World;
}  // namespace eng

namespace eng::detail {

inline btVector3 toBt(const Vec3& v) { return {v.x, v.y, v.z}; }
inline Vec3 fromBt(const btVector3& v) { return {v.x(), v.y(), v.z()}; }
// Both sides use the same quaternion algebra (positive turns are the same arithmetic), so components map 1:1.
inline btQuaternion toBt(const Quat& q) { return {q.x, q.y, q.z, q.w}; }
inline Quat fromBt(const btQuaternion& q) { return {q.x(), q.y(), q.z(), q.w()}; }

// A wheel on a body: where it is attached, relative to the body's object (its axes, world units).
struct WheelMount {
    WheelCollider* wheel = nullptr;
    Vec3 position;
    Quat rotation;
};

// One Bullet collision object: a body (its solid colliders as a compound), a static collider, or a trigger
// collider riding on a body.
struct PhysObject {
    enum class Kind { Body, Static, RidingTrigger };
    Kind kind = Kind::Static;
    GameObject* object = nullptr;  // the body's object, or the collider's (riding triggers follow body->object)
    Handle root;                   // the object whose rebuild made it (its physics root then)
    Rigidbody* body = nullptr;     // the body it belongs to or rides on
    std::vector<Collider*> colliders;  // Body: one per compound child; otherwise exactly one
    std::vector<WheelMount> wheels;    // Body: its wheel colliders
    bool trigger = false;
    bool moving = false;   // has a body (dynamic or kinematic)
    bool dynamic = false;  // has a dynamic body
    int layer = 0;
    Vec3 offset;           // Body: centre of mass; others: collider centre, in the object's axes (world units)
    Quat rotationOffset;   // RidingTrigger: rotation relative to the body's object
    Vec3 lastPosition;     // the transform pose last written or read, to notice writes by game code
    Quat lastRotation;
    Vec3 previousPosition;  // Body: the pose before the last step, for interpolation
    Quat previousRotation;
    Vec3 velocityBeforeStep;
    Vec3 impactVelocity;     // Body: speed a sweep took at a wall, reported by the next step's contacts
    bool hasImpact = false;
    bool warnedBadPose = false;
    bool movedByCommand = false;  // Body: movePosition/moveRotation placed it this step
    bool sweepPending = false;    // Body, continuous: moved since sweepFrom, to be swept after the step
    btTransform sweepFrom;

    std::vector<std::unique_ptr<btCollisionShape>> shapes;  // owned shapes (children first, compound last)
    btCollisionShape* shape = nullptr;
    std::vector<btVector3> meshVertices;
    std::vector<int> meshIndices;
    std::unique_ptr<btTriangleIndexVertexArray> meshArray;
    std::unique_ptr<MeshGrid> meshGrid;  // static meshes: what rays are answered from
    std::unique_ptr<btCollisionObject> bullet;  // a btRigidBody for bodies

    btRigidBody* rigid() const { return kind == Kind::Body ? static_cast<btRigidBody*>(bullet.get()) : nullptr; }
    // The collider of a compound child index (or the only one).
    Collider* colliderAt(int childIndex) const {
        if (colliders.size() == 1) return colliders[0];
        return childIndex >= 0 && childIndex < static_cast<int>(colliders.size()) ? colliders[childIndex] : nullptr;
    }
};

// Pairs that may touch: our own filter (by default Bullet never pairs kinematic bodies or triggers with
// static objects, and knows nothing of our layers).
struct PairFilter : btOverlapFilterCallback {
    std::array<uint32_t, kLayerCount> matrix;
    PairFilter() { matrix.fill(kAllLayers); }
    bool needBroadphaseCollision(btBroadphaseProxy* a, btBroadphaseProxy* b) const override;
};

// One touching collider pair, keyed by the colliders' handles (first < second).
struct ContactPair {
    Handle first, second;
    Collider* a = nullptr;
    Collider* b = nullptr;
    bool trigger = false;
    int pointBegin = 0, pointCount = 0;  // in the points list that goes with the pair list; normals from b toward a
    Vec3 impulseOnA;
    Vec3 relativeVelocity;  // b's velocity minus a's, before the step
};

// A trigger a fast body passed through within the step (reported as touching for that step).
struct SweptTrigger {
    Collider* mover;
    Collider* other;
    Vec3 point, normal;
};

// A joint built into Bullet, between the records of its two bodies (b null: held to the world).
struct JointRecord {
    Joint* joint = nullptr;
    const PhysObject* a = nullptr;
    const PhysObject* b = nullptr;
    std::unique_ptr<btGeneric6DofSpring2Constraint> constraint;
    std::unique_ptr<btJointFeedback> feedback;  // force and torque the last step put on body a
    btVector3 anchorOnA;                        // the anchor in body a's centre-of-mass frame
};

// How long a body stays below its sleeping speeds before it sleeps, seconds (Bullet's default is 2). A
// process-wide Bullet setting, the same for every world.
inline constexpr float kSleepDelay = 0.4f;

struct PhysicsState {
    btDefaultCollisionConfiguration config;
    btCollisionDispatcher dispatcher{&config};
    btDbvtBroadphase broadphase;
    btSequentialImpulseConstraintSolver solver;
    btDiscreteDynamicsWorld world{&dispatcher, &broadphase, &solver, &config};
    PairFilter filter;

    std::vector<std::unique_ptr<PhysObject>> objects;  // creation order
    std::vector<Handle> dirty;                          // objects whose physics must be rebuilt

    std::vector<ContactPair> ledger;  // pairs touching after the last step, sorted; points in ledgerPoints
    std::vector<ContactPoint> ledgerPoints;
    std::vector<ContactPair> current;  // scratch of the step being reported
    std::vector<ContactPoint> currentPoints;

    std::vector<SweptTrigger> sweptTriggers;  // this step's, cleared when reported

    std::vector<Joint*> jointComponents;  // enabled joints, in the order they were enabled
    std::vector<JointRecord> joints;      // those built
    bool jointsPending = false;           // some enabled joint is not built

    Vec3 gravity{0, -9.81f, 0};

    // Query scratch, reused so steady queries do not allocate.
    std::vector<RaycastHit> hitScratch;
    std::vector<Collider*> colliderScratch, ignoreScratch;

    PhysicsState();
    ~PhysicsState();
};

bool pairLess(const ContactPair& x, const ContactPair& y);
bool handleLess(Handle x, Handle y);

// Rebuilds the Bullet objects of every dirty object (physics_build.cpp).
void rebuildDirty(World& world, PhysicsState& state);
// Removes the Bullet objects of `root` and everything below it: those of objects below it now, those it made
// for objects since moved elsewhere, and those holding a collider since moved below it. The objects of the
// ones removed that are not below `root` are added to `elsewhere`: their physics must be rebuilt where they
// are now.
void removeSubtree(PhysicsState& state, GameObject& root, std::vector<GameObject*>& elsewhere);
// The object whose rebuild covers `object`: its topmost ancestor (or itself) with a Rigidbody.
GameObject& physicsRoot(GameObject& object);

// Contacts (physics_contacts.cpp): gathers the pairs touching now, diffs them with the ledger, delivers.
void updateContacts(World& world, PhysicsState& state);
// Delivers exits for every pair involving `collider` and drops them from the ledger.
void exitPairsOf(World& world, PhysicsState& state, const Collider& collider);

// Fast bodies (physics_sweeps.cpp): remember where a continuous body starts a move (written pose or step)...
void beginSweep(PhysObject& rec);
// ...and after the step sweep it from there: stop it at the first solid surface, note the triggers passed.
void finishSweeps(PhysicsState& state);

// Joints (physics_joints.cpp).
void addJoint(PhysicsState& state, Joint& joint);
void removeJoint(PhysicsState& state, Joint& joint);
void buildJoints(PhysicsState& state);                   // those waiting, whose bodies are built
void dropJointsOn(PhysicsState& state, const PhysObject& body);  // before the body's Bullet object goes
void breakJoints(PhysicsState& state);                   // after a step: those Bullet broke
const JointRecord* jointRecordOf(const PhysicsState& state, const Joint& joint);

// Boxes against mesh triangles get their contacts from our own routine (box_triangle_algorithm.cpp).
void useBoxTriangleContacts(btCollisionDispatcher& dispatcher);

// Moves a static (or character) collider's Bullet object to its transform when the transform changed.
void pushStatic(PhysicsState& state, PhysObject& rec);

bool finiteOrWarn(const Vec3& v, std::string_view what);
bool finiteOrWarn(float v, std::string_view what);

// The wheels of a body, just before a step: suspension, spin and tyre forces (physics_wheels.cpp).
void stepWheels(PhysicsState& state, PhysObject& rec, float step);

// An upright capsule sweep that ignores only `self` (the character mover's own collider) and triggers.
bool sweepCapsuleFrom(const PhysicsWorld& physics, Collider& self, const Vec3& center, float halfHeight, float radius,
                      const Vec3& direction, float distance, uint32_t mask, RaycastHit& hit);

}  // namespace eng::detail
