// Joints as Bullet's six-axis spring constraint: the joint frame's X is the joint's axis, Y its second axis
// (a perpendicular for hinges, the swing axis for character joints). Linear axes are always locked; the
// angular ones are locked, limited or free by joint kind. A joint waits until both its bodies are built and
// is rebuilt whenever either body is, from the frames of its first build: its limits stay turns away from
// that pose (a ragdoll's rest pose), however the bodies lie when they are switched to dynamic.
#include <algorithm>
#include <functional>
#include <string>

#include "platform/core/log.h"
#include "platform/math/mathf.h"
#include "platform/physics/joint.h"
#include "platform/physics/physics_internal.h"
#include "platform/physics/rigidbody.h"
#include "platform/scene/object.h"

namespace eng::detail {
namespace {

constexpr float kFree = 1, kFreeUpper = -1;  // a lower limit above the upper one frees an axis

// Bullet adds each step's force and torque to the feedback and never clears it (nor sets it up).
void clear(btJointFeedback& f) {
    f.m_appliedForceBodyA = f.m_appliedTorqueBodyA = btVector3(0, 0, 0);
    f.m_appliedForceBodyB = f.m_appliedTorqueBodyB = btVector3(0, 0, 0);
}

btMatrix3x3 basis(const Vec3& x, const Vec3& y, const Vec3& z) {
    return {x.x, y.x, z.x, x.y, y.y, z.y, x.z, y.z, z.z};
}

void configure(btGeneric6DofSpring2Constraint& c, const Joint& joint) {
    // Bullet's angular axes start free; a weld locks all three.
    c.setAngularLowerLimit(btVector3(0, 0, 0));
    c.setAngularUpperLimit(btVector3(0, 0, 0));
    if (const auto* hinge = dynamic_cast<const HingeJoint*>(&joint)) {
        const float lo = hinge->useLimits() ? hinge->limits().min * mathf::kDeg2Rad : kFree;
        const float hi = hinge->useLimits() ? hinge->limits().max * mathf::kDeg2Rad : kFreeUpper;
        c.setAngularLowerLimit(btVector3(lo, 0, 0));
        c.setAngularUpperLimit(btVector3(hi, 0, 0));
        if (hinge->useMotor()) {
            c.enableMotor(3, true);
            c.setTargetVelocity(3, hinge->motor().targetVelocity * mathf::kDeg2Rad);
            c.setMaxMotorForce(3, hinge->motor().force);
        }
        if (hinge->useSpring()) {
            c.enableSpring(3, true);
            c.setStiffness(3, hinge->spring().spring);
            c.setDamping(3, hinge->spring().damper);
            c.setEquilibriumPoint(3, hinge->spring().targetPosition * mathf::kDeg2Rad);
        }
    } else if (const auto* character = dynamic_cast<const CharacterJoint*>(&joint)) {
        const float swing1 = character->swing1Limit() * mathf::kDeg2Rad;
        const float swing2 = character->swing2Limit() * mathf::kDeg2Rad;
        c.setAngularLowerLimit(btVector3(character->twistLimits().min * mathf::kDeg2Rad, -swing1, -swing2));
        c.setAngularUpperLimit(btVector3(character->twistLimits().max * mathf::kDeg2Rad, swing1, swing2));
    }
}

// The joint frame in world space as the bodies lie now.
btTransform worldFrame(const Joint& joint) {
    const Transform& t = joint.transform();
    const Vec3 x = normalize(t.transformDirection(joint.axis()));
    const auto* character = dynamic_cast<const CharacterJoint*>(&joint);
    const Vec3 second = character ? t.transformDirection(character->swingAxis()) : anyPerpendicular(x);
    const Vec3 z = normalize(cross(x, second));
    const Vec3 y = cross(z, x);
    return btTransform(basis(x, y, z), toBt(t.transformPoint(joint.anchor())));
}

// A body's Bullet pose is its object's moved to the centre of mass; frames are kept in the object's space,
// which stays put when a rebuild moves the centre of mass.
btTransform objectFromBody(const PhysObject& body) {
    return btTransform(btQuaternion::getIdentity(), toBt(body.offset));
}

Joint::Frames firstFrames(const Joint& joint, const PhysObject& a, const PhysObject* b) {
    const btTransform world = worldFrame(joint);
    const btTransform onA = objectFromBody(a) * a.rigid()->getWorldTransform().inverse() * world;
    const btTransform onB = b ? objectFromBody(*b) * b->rigid()->getWorldTransform().inverse() * world : world;
    return {fromBt(onA.getOrigin()), fromBt(onB.getOrigin()), fromBt(onA.getRotation()), fromBt(onB.getRotation()),
            b == nullptr};
}

bool build(PhysicsState& state, Joint& joint) {
    Rigidbody* own = joint.gameObject().getComponent<Rigidbody>();
    const PhysObject* a = own ? own->physObject() : nullptr;
    Rigidbody* other = joint.connectedBody();
    const PhysObject* b = other ? other->physObject() : nullptr;
    if (!a || !a->rigid() || (other && (!b || !b->rigid()))) return false;

    // A connected body that went away leaves the joint held to the world, measured anew.
    if (!joint.frames() || joint.frames()->heldToWorld != (b == nullptr)) joint.setFrames(firstFrames(joint, *a, b));
    const Joint::Frames& frames = *joint.frames();
    btRigidBody& bodyA = *a->rigid();
    btRigidBody& bodyB = b ? *b->rigid() : btTypedConstraint::getFixedBody();
    const btTransform onA(toBt(frames.rotationOnA), toBt(frames.positionOnA));
    const btTransform onB(toBt(frames.rotationOnB), toBt(frames.positionOnB));
    const btTransform frameA = objectFromBody(*a).inverse() * onA;
    const btTransform frameB = b ? objectFromBody(*b).inverse() * onB : onB;
    auto constraint = std::make_unique<btGeneric6DofSpring2Constraint>(bodyA, bodyB, frameA, frameB);
    configure(*constraint, joint);
    auto feedback = std::make_unique<btJointFeedback>();
    clear(*feedback);
    constraint->setJointFeedback(feedback.get());
    state.world.addConstraint(constraint.get(), !joint.enableCollision());
    bodyA.activate(true);
    state.joints.push_back({&joint, a, b, std::move(constraint), std::move(feedback), frameA.getOrigin()});
    return true;
}

bool built(const PhysicsState& state, const Joint& joint) { return jointRecordOf(state, joint) != nullptr; }

void removeRecords(PhysicsState& state, const std::function<bool(const JointRecord&)>& which) {
    for (JointRecord& j : state.joints)
        if (which(j)) state.world.removeConstraint(j.constraint.get());
    std::erase_if(state.joints, which);
}

}  // namespace

const JointRecord* jointRecordOf(const PhysicsState& state, const Joint& joint) {
    for (const JointRecord& j : state.joints)
        if (j.joint == &joint) return &j;
    return nullptr;
}

void addJoint(PhysicsState& state, Joint& joint) {
    removeJoint(state, joint);
    if (joint.isBroken()) return;
    state.jointComponents.push_back(&joint);
    state.jointsPending = true;
}

void removeJoint(PhysicsState& state, Joint& joint) {
    removeRecords(state, [&](const JointRecord& j) { return j.joint == &joint; });
    std::erase(state.jointComponents, &joint);
}

void buildJoints(PhysicsState& state) {
    if (!state.jointsPending) return;
    state.jointsPending = false;
    for (Joint* joint : state.jointComponents)
        if (!built(state, *joint) && !build(state, *joint)) state.jointsPending = true;
}

void dropJointsOn(PhysicsState& state, const PhysObject& body) {
    const std::size_t before = state.joints.size();
    removeRecords(state, [&](const JointRecord& j) { return j.a == &body || j.b == &body; });
    if (state.joints.size() != before) state.jointsPending = true;
}

// The feedback is read after each step and cleared. The torque that counts is the joint's own, about its
// anchor: body a's torque less the lever of the force at the anchor.
bool overloaded(JointRecord& j) {
    btJointFeedback& f = *j.feedback;
    const btVector3 lever = j.a->rigid()->getWorldTransform().getBasis() * j.anchorOnA;
    const float force = f.m_appliedForceBodyA.length();
    const float torque = (f.m_appliedTorqueBodyA - lever.cross(f.m_appliedForceBodyA)).length();
    clear(f);
    return force > j.joint->breakForce() || torque > j.joint->breakTorque();
}

void breakJoints(PhysicsState& state) {
    bool anyBroke = false;
    for (JointRecord& j : state.joints)
        if (overloaded(j)) {
            log::info("Physics: joint on \"" + j.joint->gameObject().name() + "\" broke");
            j.joint->setBroken();
            std::erase(state.jointComponents, j.joint);
            anyBroke = true;
        }
    if (anyBroke) removeRecords(state, [](const JointRecord& j) { return j.joint->isBroken(); });
}

}  // namespace eng::detail
