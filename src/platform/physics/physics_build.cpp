// Turns our bodies and colliders into Bullet objects. A body becomes one rigid body whose compound shape
// holds the solid colliders on its object and below it (down to the next body); trigger colliders of a body
// ride along as their own objects; colliders without a body are static objects of their own.
#include <algorithm>
#include <cmath>
#include <string>

#include "platform/core/log.h"
#include "platform/physics/character_controller.h"
#include "platform/physics/collider.h"
#include "platform/physics/physics_internal.h"
#include "platform/physics/rigidbody.h"
#include "platform/physics/wheel_collider.h"
#include "platform/scene/object.h"
#include "platform/scene/world.h"

namespace eng::detail {
namespace {

// Accepts null, so a getComponent result can be passed straight in. A disabled component, or one
// on an inactive or removed object, adds nothing to the Bullet world.
bool takesPart(const Component* c) {
    return c && !c->removed() && c->enabled() && !c->gameObject().removed() && c->gameObject().activeInHierarchy();
}

// A disabled Rigidbody counts as none here: colliders on its object then join the next active body
// above, or become static if there is none.
Rigidbody* activeBodyOf(const GameObject& o) {
    Rigidbody* rb = o.getComponent<Rigidbody>();
    return takesPart(rb) ? rb : nullptr;
}

// Mirroring scales are negative, and half extents and radii must not be.
Vec3 absScale(const Vec3& s) { return {std::fabs(s.x), std::fabs(s.y), std::fabs(s.z)}; }

// A null shape tells the caller to skip the collider. The volume is just a weight for sharing out
// mass and finding the centroid, so a rough value will do.
struct BuiltShape {
    std::unique_ptr<btCollisionShape> shape;
    float volume = 0;
};

// Convex or body-carried meshes become a hull; others become a triangle mesh whose buffers are
// stored in `rec`, since Bullet refers to them without copying.
BuiltShape meshShape(MeshCollider& mesh, const Vec3& scale, bool onBody, PhysObject& rec) {
    const auto& vertices = mesh.vertices();
    const auto& indices = mesh.indices();
    // Integer division drops an incomplete last triple: 8 indices give 2 triangles, and the last 2
    // indices are ignored.
    const std::size_t triangles = indices.size() / 3;
    const bool indicesValid = std::all_of(indices.begin(), indices.begin() + static_cast<std::ptrdiff_t>(triangles * 3),
                                          [&](uint32_t i) { return i < vertices.size(); });
    const bool finite = std::all_of(vertices.begin(), vertices.end(), [](const Vec3& v) { return isFinite(v); });
    // Checked before Bullet gets the data, because an index past the end would read outside the
    // vertex array and a NaN or infinity would spoil the bounds.
    if (triangles == 0 || !indicesValid || !finite) {
        log::warning("MeshCollider on \"" + mesh.gameObject().name() + "\" has no valid triangles; skipped");
        return {};
    }
    if (!mesh.convex() && onBody)
        log::warning("MeshCollider on \"" + mesh.gameObject().name() +
                     "\" is not convex but moves with a body; using its convex hull");
    if (mesh.convex() || onBody) {
        auto hull = std::make_unique<btConvexHullShape>();
        // The false puts off the bounds update, which would otherwise rerun for each point;
        // recalcLocalAabb does it once after the loop.
        for (const Vec3& v : vertices) hull->addPoint(toBt(eng::scale(v, scale)), false);
        hull->recalcLocalAabb();
        btVector3 lo, hi;
        hull->getAabb(btTransform::getIdentity(), lo, hi);
        const btVector3 size = hi - lo;
        // The volume of the bounding box stands in for the hull's own, so a hull weighs somewhat
        // more in the mass split than its true volume would give it.
        return {std::move(hull), size.x() * size.y() * size.z()};
    }
    // The vertex array made below keeps raw pointers into these two vectors. They must not grow or
    // be freed while the shape exists.
    rec.meshVertices.reserve(vertices.size());
    for (const Vec3& v : vertices) rec.meshVertices.push_back(toBt(eng::scale(v, scale)));
    rec.meshIndices.assign(indices.begin(), indices.begin() + static_cast<std::ptrdiff_t>(triangles * 3));
    rec.meshArray = std::make_unique<btTriangleIndexVertexArray>(
        static_cast<int>(triangles), rec.meshIndices.data(), static_cast<int>(3 * sizeof(int)),
        static_cast<int>(rec.meshVertices.size()), rec.meshVertices[0].m_floats, static_cast<int>(sizeof(btVector3)));
    // Uses the already scaled vertices in index order, so triangle numbers in the grid equal those
    // Bullet reports for the same mesh.
    std::vector<Vec3> corners;
    corners.reserve(rec.meshIndices.size());
    for (int i : rec.meshIndices) corners.push_back(fromBt(rec.meshVertices[static_cast<std::size_t>(i)]));
    rec.meshGrid = std::make_unique<MeshGrid>(buildMeshGrid(std::move(corners)));
    // Volume 0 does no harm to mass sharing: this branch is not reached for a collider that moves
    // with a body.
    return {std::make_unique<btBvhTriangleMeshShape>(rec.meshArray.get(), true), 0};
}

// The Bullet shape of one collider at the given world scale (null when it cannot be built).
BuiltShape makeShape(Collider& c, const Vec3& worldScale, bool onBody, PhysObject& rec) {
    const Vec3 s = absScale(worldScale);
    if (auto* box = dynamic_cast<BoxCollider*>(&c)) {
        const Vec3 half = eng::scale(box->size(), s) * 0.5f;
        return {std::make_unique<btBoxShape>(toBt(half)), 8 * half.x * half.y * half.z};
    }
    if (auto* sphere = dynamic_cast<SphereCollider*>(&c)) {
        // A sphere cannot be stretched, so the largest scale wins: radius 0.5 at scale (1, 2, 3)
        // gives 1.5.
        const float r = sphere->radius() * std::max({s.x, s.y, s.z});
        return {std::make_unique<btSphereShape>(r), 4.18879f * r * r * r};
    }
    if (auto* capsule = dynamic_cast<CapsuleCollider*>(&c)) {
        const int axis = capsule->direction();
        // The two axes across the capsule set its radius; with direction 1 (y) these are indices 2
        // and 0, z and x.
        const float r = capsule->radius() * std::max(s[(axis + 1) % 3], s[(axis + 2) % 3]);
        // Our height includes the round caps, Bullet's does not. Height 2 with radius 0.5 leaves a
        // cylinder of 1; height 0.5 with radius 0.5 would give -0.5 and is held at 0, which makes
        // a sphere.
        const float cylinder = std::max(0.0f, capsule->height() * s[axis] - 2 * r);
        std::unique_ptr<btCollisionShape> shape;
        if (axis == 0) shape = std::make_unique<btCapsuleShapeX>(r, cylinder);
        else if (axis == 2) shape = std::make_unique<btCapsuleShapeZ>(r, cylinder);
        else shape = std::make_unique<btCapsuleShape>(r, cylinder);
        return {std::move(shape), 3.14159265f * r * r * cylinder + 4.18879f * r * r * r};
    }
    if (auto* mesh = dynamic_cast<MeshCollider*>(&c)) return meshShape(*mesh, s, onBody, rec);
    if (auto* character = dynamic_cast<CharacterController*>(&c)) {
        const float r = character->radius() * std::max(s.x, s.z);
        const float cylinder = std::max(0.0f, character->height() * s.y - 2 * r);
        return {std::make_unique<btCapsuleShape>(r, cylinder), 3.14159265f * r * r * cylinder + 4.18879f * r * r * r};
    }
    // Any other kind of collider gives a null shape, which both callers treat as nothing to build.
    return {};
}

// World pose of a collider's shape: its object's pose moved by the scaled centre.
void colliderPose(const Collider& c, Vec3& position, Quat& rotation) {
    const Transform& t = c.transform();
    rotation = t.rotation();
    position = t.transformPoint(c.center());
}

// btTransform takes the rotation first, the reverse of the order used here.
btTransform btPose(const Vec3& p, const Quat& q) { return btTransform(toBt(q), toBt(p)); }

// Records live on the heap, so the returned reference, Bullet's user pointer and the colliders'
// pointers stay good while the list grows. Last and previous pose start equal, so a new record
// shows no motion. `root` is what removeSubtree later matches on.
PhysObject& addRecord(PhysicsState& state, PhysObject::Kind kind, GameObject& object, Handle root) {
    auto rec = std::make_unique<PhysObject>();
    rec->kind = kind;
    rec->object = &object;
    rec->root = root;
    rec->layer = object.layer();
    rec->lastPosition = object.transform().position();
    rec->lastRotation = object.transform().rotation();
    rec->previousPosition = rec->lastPosition;
    rec->previousRotation = rec->lastRotation;
    state.objects.push_back(std::move(rec));
    return *state.objects.back();
}

// Call it last: the Bullet object, its shape, the collider list and the trigger flag must already
// be set. One Bullet object has one friction and one restitution, so a compound takes them from
// its first collider.
void addToWorld(PhysicsState& state, PhysObject& rec) {
    rec.bullet->setUserPointer(&rec);
    rec.bullet->setCollisionFlags(rec.bullet->getCollisionFlags() | btCollisionObject::CF_CUSTOM_MATERIAL_CALLBACK);
    if (rec.trigger)
        rec.bullet->setCollisionFlags(rec.bullet->getCollisionFlags() | btCollisionObject::CF_NO_CONTACT_RESPONSE);
    const Collider* first = rec.colliders.empty() ? nullptr : rec.colliders[0];
    if (first) {
        rec.bullet->setFriction(first->material().dynamicFriction);
        rec.bullet->setRestitution(first->material().bounciness);
    }
    if (btRigidBody* rb = rec.rigid()) {
        // Group and mask are given outright because Bullet's default would put static and
        // kinematic bodies in a group that ignores its own kind.
        state.world.addRigidBody(rb, btBroadphaseProxy::DefaultFilter, btBroadphaseProxy::AllFilter);
    } else {
        state.world.addCollisionObject(rec.bullet.get(), btBroadphaseProxy::DefaultFilter,
                                       btBroadphaseProxy::AllFilter);
    }
    for (Collider* c : rec.colliders) c->setPhysObject(&rec);
}

// A collider without a body, or a trigger riding on `body`.
void buildSingle(PhysicsState& state, Collider& c, Rigidbody* body, Handle root) {
    // The record is made before the shape because makeShape may store mesh buffers in it.
    PhysObject& rec = addRecord(state, body ? PhysObject::Kind::RidingTrigger : PhysObject::Kind::Static,
                                c.gameObject(), root);
    BuiltShape built = makeShape(c, c.transform().lossyScale(), false, rec);
    if (!built.shape) {
        // Nothing was appended since addRecord, so the last entry is the failed one.
        state.objects.pop_back();
        return;
    }
    rec.colliders.push_back(&c);
    rec.trigger = c.isTrigger();
    rec.body = body;
    const bool character = dynamic_cast<CharacterController*>(&c) != nullptr;
    rec.moving = body != nullptr || character;
    rec.dynamic = body && !body->isKinematic();
    rec.shape = built.shape.get();
    rec.shapes.push_back(std::move(built.shape));
    Vec3 p;
    Quat q;
    colliderPose(c, p, q);
    // The offset is in the object's axes but in world units: centre (0, 1, 0) on an object scaled
    // by 2 gives (0, 2, 0).
    rec.offset = inverse(q) * (p - c.transform().position());
    rec.bullet = std::make_unique<btCollisionObject>();
    rec.bullet->setCollisionShape(rec.shape);
    rec.bullet->setWorldTransform(btPose(p, q));
    if (character) {
        rec.bullet->setCollisionFlags(btCollisionObject::CF_KINEMATIC_OBJECT);
        // Moved by setting its pose, not by forces, so Bullet must never put it to sleep for lack
        // of velocity.
        rec.bullet->setActivationState(DISABLE_DEACTIVATION);
    } else if (body) {
        // Riding triggers keep their pose relative to the body's object.
        const Transform& bt = body->transform();
        const Quat inv = inverse(bt.rotation());
        // Replaces the offset set above, which was measured from the collider's own object; a
        // riding trigger follows the body's object instead.
        rec.offset = inv * (p - bt.position());
        rec.rotationOffset = inv * q;
        rec.bullet->setCollisionFlags(btCollisionObject::CF_KINEMATIC_OBJECT);
        rec.bullet->setActivationState(DISABLE_DEACTIVATION);
    } else {
        rec.bullet->setCollisionFlags(btCollisionObject::CF_STATIC_OBJECT);  // awake for its first step
    }
    addToWorld(state, rec);
}

struct Child {
    Collider* collider;
    BuiltShape shape;
    Vec3 position;  // relative to the body's object, in its axes (world units)
    Quat rotation;
};

// Walks depth first from the body's object and sorts what it finds: wheels go into `rec`, triggers
// into their own list, solid shapes into `children`. Parents come before children, so a solid
// collider on the body's own object is the first in the compound and sets its material.
void collectBodyColliders(GameObject& o, Rigidbody& body, PhysObject& rec, std::vector<Child>& children,
                          std::vector<Collider*>& triggers, bool isBodyObject) {
    if (!o.activeInHierarchy() || o.removed()) return;
    if (!isBodyObject && activeBodyOf(o)) return;  // a body below starts its own
    const Transform& bt = body.transform();
    const Quat inv = inverse(bt.rotation());
    std::vector<Collider*> colliders;
    o.getComponents<Collider>(colliders);
    for (Collider* c : colliders) {
        if (!takesPart(c)) continue;
        // Tested before the trigger flag: a wheel gets no Bullet shape, just its pose relative to
        // the body's object.
        if (auto* wheel = dynamic_cast<WheelCollider*>(c)) {
            rec.wheels.push_back({wheel, inv * (wheel->transform().transformPoint(wheel->center()) - bt.position()),
                                  inv * wheel->transform().rotation()});
            continue;
        }
        // The no-response flag applies to a whole Bullet object, so a trigger cannot be one child
        // of a solid compound.
        if (c->isTrigger()) {
            triggers.push_back(c);
            continue;
        }
        BuiltShape shape = makeShape(*c, c->transform().lossyScale(), true, rec);
        if (!shape.shape) continue;
        Vec3 p;
        Quat q;
        colliderPose(*c, p, q);
        children.push_back({c, std::move(shape), inv * (p - bt.position()), inv * q});
    }
    for (Transform* t : o.transform().children()) collectBodyColliders(t->gameObject(), body, rec, children, triggers, false);
}

// Inertia about the centre of mass: each child's own inertia turned into the body's axes plus the
// parallel-axis term; the off-diagonal terms are dropped (Bullet wants principal values).
btVector3 compoundInertia(const std::vector<Child>& children, const Vec3& com, float mass, float totalVolume) {
    // With R the child's rotation and D its principal inertia, R·D·Rᵀ is the inertia in the body's
    // axes.
    btVector3 sum(0, 0, 0);
    for (const Child& ch : children) {
        // Mass is shared by volume: volumes 1 and 3 with mass 8 get 2 and 6. If no child has
        // volume, the shares are equal, which avoids dividing by zero.
        const float m = totalVolume > 0 ? mass * ch.shape.volume / totalVolume : mass / static_cast<float>(children.size());
        btVector3 local;
        ch.shape.shape->calculateLocalInertia(m, local);
        const btMatrix3x3 r(toBt(ch.rotation));
        const btMatrix3x3 turned = r.scaled(local) * r.transpose();
        const Vec3 d = ch.position - com;
        // Distance from an axis counts, not distance along it: m = 2 at d = (0, 3, 0) adds 18
        // about x and z and nothing about y.
        sum += btVector3(turned[0][0] + m * (d.y * d.y + d.z * d.z), turned[1][1] + m * (d.x * d.x + d.z * d.z),
                         turned[2][2] + m * (d.x * d.x + d.y * d.y));
    }
    return sum;
}

// Gathers the colliders, places the centre of mass, then builds the compound around it, because a
// Bullet rigid body's origin is its centre of mass. `rec.offset` leads from the object's position
// to that point, in the object's axes.
void buildBody(PhysicsState& state, GameObject& o, Rigidbody& body, Handle root) {
    PhysObject& rec = addRecord(state, PhysObject::Kind::Body, o, root);
    rec.body = &body;
    rec.moving = true;
    rec.dynamic = !body.isKinematic();
    std::vector<Child> children;
    std::vector<Collider*> triggers;
    collectBodyColliders(o, body, rec, children, triggers, true);

    float totalVolume = 0;
    Vec3 centroid;
    for (const Child& ch : children) {
        totalVolume += ch.shape.volume;
        centroid += ch.position * ch.shape.volume;
    }
    // Without any volume the centroid stays at the object's position.
    if (totalVolume > 0) centroid /= totalVolume;
    const Transform& t = o.transform();
    rec.offset = body.hasCenterOfMass() ? inverse(t.rotation()) * (t.transformPoint(body.centerOfMass()) - t.position())
                                        : centroid;

    // Bullet takes mass 0 to mean not moved by forces; the kinematic flag set below then lets the
    // pose drive it.
    const float mass = body.isKinematic() ? 0.0f : body.mass();
    btVector3 inertia(0, 0, 0);
    if (children.empty()) {
        rec.shapes.push_back(std::make_unique<btEmptyShape>());
        // The inertia of a solid unit cube, m(1² + 1²)/12 = m/6. With zero inertia a body without
        // colliders could not be turned by torque.
        if (mass > 0) inertia = btVector3(1, 1, 1) * (mass / 6);
    } else {
        // Must come before the loop below, which moves the shapes out of `children`.
        if (mass > 0) inertia = compoundInertia(children, rec.offset, mass, totalVolume);
        auto compound = std::make_unique<btCompoundShape>(false, static_cast<int>(children.size()));
        for (Child& ch : children) {
            // Child poses are counted from the centre of mass: a child at (0, 3, 0) with offset
            // (0, 1, 0) sits at (0, 2, 0).
            compound->addChildShape(btPose(ch.position - rec.offset, ch.rotation), ch.shape.shape.get());
            rec.colliders.push_back(ch.collider);
            rec.shapes.push_back(std::move(ch.shape.shape));
        }
        // The compound holds raw pointers to its children, so the record owns them all. It goes in
        // last because the next step takes back() as the body's shape.
        rec.shapes.push_back(std::move(compound));
    }
    rec.shape = rec.shapes.back().get();

    btRigidBody::btRigidBodyConstructionInfo info(mass, nullptr, rec.shape, inertia);
    info.m_linearDamping = 0;
    info.m_angularDamping = 0;
    // A body on wheels sleeps only when nearly still: at the usual speeds it could fall asleep mid-bounce,
    // its suspension frozen a centimetre off its rest.
    const float sleepingSpeed = rec.wheels.empty() ? 0.1f : 0.02f;
    info.m_linearSleepingThreshold = sleepingSpeed;
    info.m_angularSleepingThreshold = sleepingSpeed;
    info.m_startWorldTransform = btPose(t.position() + t.rotation() * rec.offset, t.rotation());
    auto rigid = std::make_unique<btRigidBody>(info);
    // Has to be set before the body joins the world, since addRigidBody would otherwise give it
    // the world's gravity.
    rigid->setFlags(rigid->getFlags() | BT_DISABLE_WORLD_GRAVITY);
    if (body.isKinematic()) {
        rigid->setCollisionFlags(rigid->getCollisionFlags() | btCollisionObject::CF_KINEMATIC_OBJECT);
        rigid->setActivationState(DISABLE_DEACTIVATION);
    } else {
        // Restores the motion that removeSubtree saved, so a rebuild does not stop a moving body.
        rigid->setLinearVelocity(toBt(body.velocity()));
        rigid->setAngularVelocity(toBt(body.angularVelocity()));
    }
    rec.bullet = std::move(rigid);
    addToWorld(state, rec);
    body.setPhysObject(&rec);
    // Each trigger gets its own record under the same root, so that one removal takes body and
    // triggers together.
    for (Collider* c : triggers) buildSingle(state, *c, &body, root);
}

// `attached` is the nearest active body above. While it is set, plain colliders are passed over
// because buildBody has already gathered them; the walk goes on to find further bodies below.
void buildSubtree(PhysicsState& state, GameObject& o, Rigidbody* attached, Handle root) {
    if (!o.activeInHierarchy() || o.removed()) return;
    if (Rigidbody* own = activeBodyOf(o)) {
        buildBody(state, o, *own, root);
        attached = own;
    } else if (!attached) {
        std::vector<Collider*> colliders;
        o.getComponents<Collider>(colliders);
        for (Collider* c : colliders)
            if (takesPart(c)) buildSingle(state, *c, nullptr, root);
    }
    for (Transform* t : o.transform().children()) buildSubtree(state, t->gameObject(), attached, root);
}

}  // namespace

// Climbs to the very top and keeps the highest ancestor with a Rigidbody, even a disabled one, so
// turning a body on or off rebuilds the same subtree. Without such an ancestor the object is its
// own root.
GameObject& physicsRoot(GameObject& object) {
    GameObject* root = &object;
    for (Transform* t = object.transform().parent(); t; t = t->parent())
        if (t->gameObject().getComponent<Rigidbody>()) root = &t->gameObject();
    return *root;
}

// Bullet leaves sleeping bodies hanging when what they rest on goes away: wake those near it.
void wakeBodiesAround(PhysicsState& state, const btCollisionObject& leaving) {
    // Needs the leaving object's shape and pose, so it must run before the record is destroyed.
    btVector3 lo, hi;
    leaving.getCollisionShape()->getAabb(leaving.getWorldTransform(), lo, hi);
    // Resting bodies may sit a small gap apart, so boxes within 5 cm count as touching.
    const btVector3 slack(0.05f, 0.05f, 0.05f);
    for (auto& rec : state.objects) {
        btRigidBody* rb = rec->rigid();
        if (!rb || !rec->dynamic || rb->isActive()) continue;
        btVector3 bodyLo, bodyHi;
        rb->getAabb(bodyLo, bodyHi);
        if (TestAabbAgainstAabb2(lo - slack, hi + slack, bodyLo, bodyHi)) rb->activate(true);
    }
}

void removeSubtree(PhysicsState& state, GameObject& root, std::vector<GameObject*>& elsewhere) {
    // Re-parenting tells physics nothing, so what a record was built from may no longer be where it was.
    const Handle rootHandle = root.handle();
    auto below = [&](const GameObject& o) { return o.transform().isChildOf(root.transform()); };
    // A record belongs if its object is below the root now, if it was built under this root, or if
    // one of its colliders has since moved below it.
    auto belongs = [&](const std::unique_ptr<PhysObject>& rec) {
        return below(*rec->object) || rec->root == rootHandle ||
               std::any_of(rec->colliders.begin(), rec->colliders.end(),
                           [&](const Collider* c) { return below(c->gameObject()); });
    };
    for (auto& rec : state.objects) {
        if (!belongs(rec)) continue;
        // This object has left the subtree and loses its record here, so the caller must rebuild
        // it where it is now.
        if (!below(*rec->object)) elsewhere.push_back(rec->object);
        wakeBodiesAround(state, *rec->bullet);
        if (btRigidBody* rb = rec->rigid()) {
            // Joints go first, as a Bullet constraint refers to its bodies and must not outlive
            // them.
            dropJointsOn(state, *rec);
            state.world.removeRigidBody(rb);
            rec->body->setPhysObject(nullptr);
            if (rec->dynamic) {
                // Keep the motion for the rebuilt body.
                rec->body->setVelocity(fromBt(rb->getLinearVelocity()));
                rec->body->setAngularVelocity(fromBt(rb->getAngularVelocity()));
            }
        } else {
            state.world.removeCollisionObject(rec->bullet.get());
        }
        for (Collider* c : rec->colliders) c->setPhysObject(nullptr);
    }
    // Erased after the loop because wakeBodiesAround walks the same list. By now the Bullet
    // objects have left the world, so it keeps no pointer to freed memory.
    std::erase_if(state.objects, belongs);
}

void rebuildDirty(World& world, PhysicsState& state) {
    if (!state.dirty.empty()) {
        // Grows while it is worked through: objects moved away from a rebuilt root are rebuilt under theirs.
        std::vector<Handle> roots;
        // Swapping empties the dirty list, so marks made during the rebuild are kept for the next
        // call.
        roots.swap(state.dirty);
        std::vector<GameObject*> elsewhere;
        // Goes by index because push_back below may move the vector's storage.
        for (std::size_t i = 0; i < roots.size(); ++i) {
            GameObject* o = world.resolve(roots[i]);
            // Handles may outlive their objects; one that no longer resolves is skipped.
            if (!o || o->removed()) continue;
            GameObject& root = physicsRoot(*o);
            elsewhere.clear();
            removeSubtree(state, root, elsewhere);
            // No body is passed in because physicsRoot leaves none above the root.
            buildSubtree(state, root, nullptr, root.handle());
            for (GameObject* moved : elsewhere) {
                const Handle h = physicsRoot(*moved).handle();
                // Searches just the roots still to come. One already rebuilt is queued again,
                // since it was built before this object lost its record.
                if (std::find(roots.begin() + static_cast<std::ptrdiff_t>(i) + 1, roots.end(), h) == roots.end())
                    roots.push_back(h);
            }
        }
    }
    // Comes last so that joints find their rebuilt bodies, and runs even when no object was dirty.
    buildJoints(state);
}

}  // namespace eng::detail
