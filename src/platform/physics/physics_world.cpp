// The physics world: Bullet set-up, the per-step order (rebuild changed objects, push transforms and
// forces in, step once, pull poses out, report contacts) and the render-pose interpolation.
#include "platform/physics/physics_world.h"

#include <algorithm>
#include <string>

#include "platform/core/log.h"
#include "platform/physics/collider.h"
#include "platform/physics/joint.h"
#include "platform/physics/physics_internal.h"
#include "platform/physics/rigidbody.h"
#include "platform/scene/project_settings.h"
#include "platform/scene/world.h"
#include "platform/time/time.h"

namespace eng {
namespace detail {
namespace {

// Never destroyed, so a world that outlives main() (a static one) can still leave it.
std::vector<PhysicsWorld*>& physicsWorlds() {
    static auto* worlds = new std::vector<PhysicsWorld*>;
    return *worlds;
}

float combine(CombineMode mode, float a, float b) {
    switch (mode) {
        case CombineMode::Minimum: return std::min(a, b);
        case CombineMode::Multiply: return a * b;
        case CombineMode::Maximum: return std::max(a, b);
        case CombineMode::Average: break;
    }
    return (a + b) * 0.5f;
}

const Collider* colliderOf(const btCollisionObjectWrapper* wrap, int index) {
    const auto* rec = static_cast<const PhysObject*>(wrap->getCollisionObject()->getUserPointer());
    return rec ? rec->colliderAt(index) : nullptr;
}

// Friction and bounciness of a new contact from both materials; the stronger combine mode of the two wins
// (Average < Minimum < Multiply < Maximum).
bool combineMaterials(btManifoldPoint& cp, const btCollisionObjectWrapper* w0, int, int index0,
                      const btCollisionObjectWrapper* w1, int, int index1) {
    const Collider* c0 = colliderOf(w0, index0);
    const Collider* c1 = colliderOf(w1, index1);
    if (!c0 || !c1) return false;
    const PhysicMaterial& m0 = c0->material();
    const PhysicMaterial& m1 = c1->material();
    cp.m_combinedFriction =
        combine(std::max(m0.frictionCombine, m1.frictionCombine), m0.dynamicFriction, m1.dynamicFriction);
    cp.m_combinedRestitution = combine(std::max(m0.bounceCombine, m1.bounceCombine), m0.bounciness, m1.bounciness);
    return true;
}

btTransform btPose(const Vec3& p, const Quat& q) { return btTransform(toBt(q), toBt(p)); }

// The object pose of a body from Bullet's centre-of-mass pose.
void bodyPose(const PhysObject& rec, Vec3& position, Quat& rotation) {
    const btTransform& tr = rec.bullet->getWorldTransform();
    rotation = fromBt(tr.getRotation());
    position = fromBt(tr.getOrigin()) - rotation * rec.offset;
}

bool poseWritten(const PhysObject& rec, const Transform& t) {
    return t.position() != rec.lastPosition || t.rotation() != rec.lastRotation;
}

void rememberPose(PhysObject& rec, const Transform& t) {
    rec.lastPosition = t.position();
    rec.lastRotation = t.rotation();
}

bool finitePose(PhysObject& rec, const Vec3& p, const Quat& q) {
    if (isFinite(p) && isFinite(q)) return true;
    if (!rec.warnedBadPose)
        log::warning("Physics: \"" + rec.object->name() + "\" has a non-finite position or rotation; not moved");
    rec.warnedBadPose = true;
    return false;
}

Vec3 axisFactor(uint32_t constraints, uint32_t xBit) {
    return {constraints & xBit ? 0.0f : 1.0f, constraints & (xBit << 1) ? 0.0f : 1.0f,
            constraints & (xBit << 2) ? 0.0f : 1.0f};
}

// A body's pose from game code: a written transform teleports it (a kinematic one is carried there by the
// step); at a step, movePosition/moveRotation place it too.
void pushBodyPose(PhysicsState& state, PhysObject& rec, bool stepping) {
    Transform& t = rec.object->transform();
    const bool written = poseWritten(rec, t);
    if (!written && !stepping) return;  // the common case of a query's sync: only the transform is read
    btRigidBody& body = *rec.rigid();
    Rigidbody::Pending& p = rec.body->pending();
    rec.movedByCommand = stepping && (p.hasPosition || p.hasRotation);
    if (written || rec.movedByCommand) {
        if (p.teleported) rec.sweepPending = false;
        else if (rec.body->isContinuous()) beginSweep(rec);
        // Only the part of the pose that game code wrote moves the body: an interpolated body's transform
        // shows a blended pose, and turning it must not pull the body back to where it is drawn.
        Vec3 simulatedPosition;
        Quat simulatedRotation;
        bodyPose(rec, simulatedPosition, simulatedRotation);
        const Vec3 position = rec.movedByCommand && p.hasPosition ? p.position
                              : t.position() != rec.lastPosition ? t.position()
                                                                 : simulatedPosition;
        const Quat rotation = rec.movedByCommand && p.hasRotation ? p.rotation
                              : t.rotation() != rec.lastRotation ? t.rotation()
                                                                 : simulatedRotation;
        rememberPose(rec, t);
        if (finitePose(rec, position, rotation)) {
            body.setWorldTransform(btPose(position + rotation * rec.offset, rotation));
            if (rec.dynamic) {
                body.setInterpolationWorldTransform(body.getWorldTransform());
                body.activate(true);
            }
            state.world.updateSingleAabb(&body);
        }
    }
    if (!stepping) return;
    p.hasPosition = p.hasRotation = false;
    bodyPose(rec, rec.previousPosition, rec.previousRotation);  // interpolation blends from here
}

// Gathered forces, drag, gravity and axis locks, just before a step.
void pushBodyMotion(PhysicsState& state, PhysObject& rec, float step) {
    Rigidbody& body = *rec.body;
    Rigidbody::Pending& p = body.pending();
    if (!rec.dynamic) {
        p = {};
        return;
    }
    btRigidBody& b = *rec.rigid();
    const Vec3 linearFactor = axisFactor(body.constraints(), kFreezePositionX);
    const Vec3 angularFactor = axisFactor(body.constraints(), kFreezeRotationX);
    b.setLinearFactor(toBt(linearFactor));
    b.setAngularFactor(toBt(angularFactor));
    b.setGravity(body.useGravity() ? toBt(state.gravity) : btVector3(0, 0, 0));

    const float inverseMass = 1.0f / body.mass();
    Vec3 v = fromBt(b.getLinearVelocity());
    Vec3 w = fromBt(b.getAngularVelocity());
    const Vec3 dv = (p.force * inverseMass + p.acceleration) * step + p.impulse * inverseMass + p.velocityChange;
    const Vec3 angularMomentum = p.torque * step + p.angularImpulse;
    const Vec3 dw = fromBt(b.getInvInertiaTensorWorld() * toBt(angularMomentum)) + p.angularAcceleration * step +
                    p.angularVelocityChange;
    const bool pushed = dv != Vec3{} || dw != Vec3{};
    v = (v + eng::scale(dv, linearFactor)) * (1.0f / (1.0f + step * body.drag()));
    w = (w + eng::scale(dw, angularFactor)) * (1.0f / (1.0f + step * body.angularDrag()));
    w = clampMagnitude(w, body.maxAngularVelocity());
    b.setLinearVelocity(toBt(v));
    b.setAngularVelocity(toBt(w));
    if (pushed) b.activate(true);
    rec.velocityBeforeStep = rec.hasImpact ? rec.impactVelocity : v;
    rec.hasImpact = false;
    p = {};
}

}  // namespace

void pushStatic(PhysicsState& state, PhysObject& rec) {
    const Transform& t = rec.object->transform();
    if (!poseWritten(rec, t)) return;
    const Vec3 p = t.position();
    const Quat q = t.rotation();
    rememberPose(rec, t);
    if (!finitePose(rec, p, q)) return;
    rec.bullet->setWorldTransform(btPose(p + q * rec.offset, q));
    rec.bullet->setActivationState(ACTIVE_TAG);  // for the coming step: see sleepStatics
    state.world.updateSingleAabb(rec.bullet.get());
}

namespace {

// Static colliders sleep, like Bullet's own static bodies: a pair of two sleeping objects skips the narrow
// phase, so bodies at rest on level geometry cost nothing until woken. A static collider made or moved is
// awake for one step, to meet the sleeping bodies it reaches; those pairs keep their contact while both sleep.
void sleepStatics(PhysicsState& state) {
    for (auto& rec : state.objects)
        if (rec->kind == PhysObject::Kind::Static && rec->bullet->getActivationState() == ACTIVE_TAG)
            rec->bullet->setActivationState(ISLAND_SLEEPING);
}

void placeRidingTrigger(PhysicsState& state, PhysObject& rec) {
    const PhysObject* carrier = rec.body->physObject();
    if (!carrier) return;
    Vec3 p;
    Quat q;
    bodyPose(*carrier, p, q);
    rec.bullet->setWorldTransform(btPose(p + q * rec.offset, q * rec.rotationOffset));
    state.world.updateSingleAabb(rec.bullet.get());
}

bool isInterpolatedBody(const PhysObject& rec) {
    return rec.kind == PhysObject::Kind::Body && rec.dynamic &&
           rec.body->interpolation() == RigidbodyInterpolation::Interpolate;
}

void writeBodyPose(PhysObject& rec, float alpha, bool simulated = false) {
    Vec3 p;
    Quat q;
    bodyPose(rec, p, q);
    if (!simulated && rec.body->interpolation() == RigidbodyInterpolation::Interpolate) {
        p = lerp(rec.previousPosition, p, alpha);
        q = slerp(rec.previousRotation, q, alpha);
    }
    Transform& t = rec.object->transform();
    t.setPositionAndRotation(p, q);
    rememberPose(rec, t);
}

}  // namespace

PhysicsState::PhysicsState() {
    gDeactivationTime = kSleepDelay;
    world.setGravity(toBt(gravity));
    world.getPairCache()->setOverlapFilterCallback(&filter);
    gContactAddedCallback = &combineMaterials;
    useBoxTriangleContacts(dispatcher);
}

PhysicsState::~PhysicsState() {
    for (auto& j : joints) world.removeConstraint(j.constraint.get());
    for (auto& rec : objects) world.removeCollisionObject(rec->bullet.get());
}

bool PairFilter::needBroadphaseCollision(btBroadphaseProxy* a, btBroadphaseProxy* b) const {
    const auto* ra = static_cast<const PhysObject*>(static_cast<btCollisionObject*>(a->m_clientObject)->getUserPointer());
    const auto* rb = static_cast<const PhysObject*>(static_cast<btCollisionObject*>(b->m_clientObject)->getUserPointer());
    if (!ra || !rb) return true;
    if (ra->body && ra->body == rb->body) return false;  // parts of one body never touch each other
    if (!((matrix[static_cast<std::size_t>(ra->layer)] >> rb->layer) & 1u)) return false;
    if (!ra->moving && !rb->moving) return false;  // static pairs, triggers included, never report
    if (!ra->trigger && !rb->trigger && !ra->dynamic && !rb->dynamic) return false;  // nothing to push
    return true;
}

bool finiteOrWarn(const Vec3& v, std::string_view what) {
    if (isFinite(v)) return true;
    log::warning(std::string("Physics: ") + std::string(what) + " is not a finite number; ignored");
    return false;
}

bool finiteOrWarn(float v, std::string_view what) {
    if (mathf::isFinite(v)) return true;
    log::warning(std::string("Physics: ") + std::string(what) + " is not a finite number; ignored");
    return false;
}

}  // namespace detail

using namespace detail;

PhysicsWorld::PhysicsWorld(World& world) : world_(world), state_(std::make_unique<PhysicsState>()) {
    // The project's physics settings as loaded now (the defaults before any are): every world, the
    // application's or a test's, starts from the same gravity, trigger rule and layer pairs.
    const PhysicsSettings& settings = projectSettings().physics;
    setGravity(settings.gravity);
    queriesHitTriggers_ = settings.queriesHitTriggers;
    setCollisionMatrix(settings.layerCollisions);
    physicsWorlds().push_back(this);
    world_.addSystem(*this);
    std::vector<Joint*> joints;
    for (const auto& o : world_.objects()) {
        if (o->getComponent<Collider>() || o->getComponent<Rigidbody>()) markDirty(*o);
        joints.clear();
        o->getComponents<Joint>(joints);
        for (Joint* j : joints)
            if (j->enabled() && o->activeInHierarchy()) addJoint(*state_, *j);
    }
}

PhysicsWorld::~PhysicsWorld() {
    world_.removeSystem(*this);
    std::erase(physicsWorlds(), this);
    for (auto& rec : state_->objects) {
        for (Collider* c : rec->colliders) c->setPhysObject(nullptr);
        if (rec->kind == PhysObject::Kind::Body) rec->body->setPhysObject(nullptr);
    }
}

PhysicsWorld* PhysicsWorld::of(const World* world) {
    for (PhysicsWorld* p : physicsWorlds())
        if (&p->world_ == world) return p;
    return nullptr;
}

Vec3 PhysicsWorld::gravity() const { return state_->gravity; }

void PhysicsWorld::setGravity(const Vec3& gravity) {
    if (!finiteOrWarn(gravity, "gravity")) return;
    state_->gravity = gravity;
    state_->world.setGravity(toBt(gravity));
}

bool PhysicsWorld::layersCollide(int a, int b) const {
    if (a < 0 || b < 0 || a >= kLayerCount || b >= kLayerCount) return false;
    return (state_->filter.matrix[static_cast<std::size_t>(a)] >> b) & 1u;
}

void PhysicsWorld::setLayerCollision(int a, int b, bool collide) {
    if (a < 0 || b < 0 || a >= kLayerCount || b >= kLayerCount) {
        log::warning("Physics: layer pair " + std::to_string(a) + ", " + std::to_string(b) + " is out of range; ignored");
        return;
    }
    auto& m = state_->filter.matrix;
    const auto set = [&](int row, int column) {
        auto& bits = m[static_cast<std::size_t>(row)];
        bits = collide ? bits | (1u << column) : bits & ~(1u << column);
    };
    set(a, b);
    set(b, a);
    for (const auto& rec : state_->objects) markDirty(*rec->object);
}

void PhysicsWorld::setCollisionMatrix(const std::array<uint32_t, kLayerCount>& rows) {
    // Kept symmetric: a pair collides only when both rows say so.
    for (int a = 0; a < kLayerCount; ++a)
        for (int b = 0; b < kLayerCount; ++b) {
            const bool on = ((rows[static_cast<std::size_t>(a)] >> b) & 1u) && ((rows[static_cast<std::size_t>(b)] >> a) & 1u);
            auto& bits = state_->filter.matrix[static_cast<std::size_t>(a)];
            bits = on ? bits | (1u << b) : bits & ~(1u << b);
        }
    for (const auto& rec : state_->objects) markDirty(*rec->object);
}

void PhysicsWorld::markDirty(GameObject& object) {
    const Handle h = physicsRoot(object).handle();
    if (std::find(state_->dirty.begin(), state_->dirty.end(), h) == state_->dirty.end()) state_->dirty.push_back(h);
}

void PhysicsWorld::componentLeaving(Component& component) {
    if (auto* c = dynamic_cast<Collider*>(&component)) exitPairsOf(world_, *state_, *c);
    GameObject& root = physicsRoot(component.gameObject());
    std::vector<GameObject*> elsewhere;
    removeSubtree(*state_, root, elsewhere);
    markDirty(root);
    for (GameObject* o : elsewhere) markDirty(*o);
}

void PhysicsWorld::syncTransforms() {
    // Queries call this before each cast; with nothing moved since the last push there is nothing to do.
    if (state_->dirty.empty() && Transform::changeCount() == syncedChangeCount_) return;
    pushPoses(false);
}

void PhysicsWorld::pushPoses(bool stepping) {
    rebuildDirty(world_, *state_);
    for (auto& rec : state_->objects) {
        if (rec->object->layer() != rec->layer) markDirty(*rec->object);
        if (rec->kind == PhysObject::Kind::Static) pushStatic(*state_, *rec);
        else if (rec->kind == PhysObject::Kind::Body) pushBodyPose(*state_, *rec, stepping);
    }
    for (auto& rec : state_->objects)
        if (rec->kind == PhysObject::Kind::RidingTrigger) placeRidingTrigger(*state_, *rec);
    rebuildDirty(world_, *state_);  // layer changes
    syncedChangeCount_ = Transform::changeCount();
}

void PhysicsWorld::onFixedStep(float step) {
    pushPoses(true);
    for (auto& rec : state_->objects)
        if (rec->kind == PhysObject::Kind::Body) {
            pushBodyMotion(*state_, *rec, step);
            if (!rec->wheels.empty()) stepWheels(*state_, *rec, step);
        }
    for (auto& rec : state_->objects)
        if (rec->kind == PhysObject::Kind::Body && rec->body->isContinuous()) beginSweep(*rec);
    state_->world.stepSimulation(step, 0, step);
    sleepStatics(*state_);
    breakJoints(*state_);
    finishSweeps(*state_);
    const float alpha = std::clamp(static_cast<float>(clock().fixedAccumulator / step), 0.0f, 1.0f);
    for (auto& rec : state_->objects) {
        if (rec->kind != PhysObject::Kind::Body) continue;
        if (rec->dynamic) {
            btRigidBody& body = *rec->rigid();
            body.setAngularVelocity(toBt(clampMagnitude(fromBt(body.getAngularVelocity()), rec->body->maxAngularVelocity())));
            writeBodyPose(*rec, alpha);
        } else if (rec->movedByCommand) {
            writeBodyPose(*rec, 1);  // kinematic bodies moved by movePosition/moveRotation
        }
    }
    for (auto& rec : state_->objects)
        if (rec->kind == PhysObject::Kind::RidingTrigger) placeRidingTrigger(*state_, *rec);
    updateContacts(world_, *state_);
}

void PhysicsWorld::onFrameStart() {
    // Frames without a physics step still move interpolated bodies along (keeping what game code wrote
    // into their transforms during the last frame).
    const Clock& k = clock();
    const double ahead = k.fixedAccumulator + k.deltaTime;
    if (ahead + 1e-9 >= k.fixedDeltaTime) return;
    const float alpha = static_cast<float>(ahead / k.fixedDeltaTime);
    for (auto& rec : state_->objects)
        if (isInterpolatedBody(*rec)) {
            pushBodyPose(*state_, *rec, false);
            writeBodyPose(*rec, alpha);
        }
}

void PhysicsWorld::onBeforeFixedStep() {
    // Physics-step code of interpolated bodies works on the simulated pose, not the drawn one.
    for (auto& rec : state_->objects) {
        if (!isInterpolatedBody(*rec)) continue;
        pushBodyPose(*state_, *rec, false);
        writeBodyPose(*rec, 1, true);
    }
}

}  // namespace eng
