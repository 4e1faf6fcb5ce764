// Bullet's collision algorithm for a box against one triangle of a mesh, answered by our separating-axis
// routine instead of Bullet's general convex test. Bullet's mesh algorithm calls it for every triangle under
// a box and keeps the contacts in the box-and-mesh manifold; we only feed that manifold.
#include <algorithm>

#include <BulletCollision/CollisionDispatch/btActivatingCollisionAlgorithm.h>
#include <BulletCollision/CollisionDispatch/btCollisionDispatcher.h>
#include <BulletCollision/CollisionDispatch/btConvexConvexAlgorithm.h>
#include <BulletCollision/CollisionDispatch/btManifoldResult.h>
#include <BulletCollision/CollisionShapes/btTriangleShape.h>

#include "platform/physics/box_triangle_contact.h"
#include "platform/physics/physics_internal.h"

namespace eng::detail {
namespace {

class BoxTriangleAlgorithm : public btActivatingCollisionAlgorithm {
public:
    BoxTriangleAlgorithm(const btCollisionAlgorithmConstructionInfo& ci, const btCollisionObjectWrapper* a,
                         const btCollisionObjectWrapper* b)
        : btActivatingCollisionAlgorithm(ci, a, b), manifold_(ci.m_manifold) {}

    ~BoxTriangleAlgorithm() override {
        if (ownManifold_) m_dispatcher->releaseManifold(manifold_);
    }

    void processCollision(const btCollisionObjectWrapper* a, const btCollisionObjectWrapper* b, const btDispatcherInfo&,
                          btManifoldResult* result) override {
        const bool boxFirst = a->getCollisionShape()->getShapeType() == BOX_SHAPE_PROXYTYPE;
        const btCollisionObjectWrapper* boxWrap = boxFirst ? a : b;
        const btCollisionObjectWrapper* triangleWrap = boxFirst ? b : a;
        if (!manifold_) {
            manifold_ = m_dispatcher->getNewManifold(boxWrap->getCollisionObject(), triangleWrap->getCollisionObject());
            ownManifold_ = true;
        }
        result->setPersistentManifold(manifold_);

        const auto* box = static_cast<const btBoxShape*>(boxWrap->getCollisionShape());
        const auto* triangle = static_cast<const btTriangleShape*>(triangleWrap->getCollisionShape());
        const btTransform& boxPose = boxWrap->getWorldTransform();
        const btTransform toBox = boxPose.inverseTimes(triangleWrap->getWorldTransform());
        const Vec3 corners[3] = {fromBt(toBox * triangle->m_vertices1[0]), fromBt(toBox * triangle->m_vertices1[1]),
                                 fromBt(toBox * triangle->m_vertices1[2])};
        const float reach = manifold_->getContactBreakingThreshold() + result->m_closestPointDistanceThreshold;
        BoxTriangleContact contacts[kMaxBoxTriangleContacts];
        const int count = boxTriangleContacts(fromBt(box->getHalfExtentsWithMargin()), corners, reach, contacts);
        if (count > 0) addDeepest(contacts, count, boxWrap->getCollisionObject(), boxPose, *result);
        if (ownManifold_) result->refreshContactPoints();
    }

    btScalar calculateTimeOfImpact(btCollisionObject*, btCollisionObject*, const btDispatcherInfo&,
                                   btManifoldResult*) override {
        return 1;
    }

    void getAllContactManifolds(btManifoldArray& manifolds) override {
        if (manifold_ && ownManifold_) manifolds.push_back(manifold_);
    }

private:
    // Only the deepest point goes in, as with Bullet's own convex test: the manifold holds four points and
    // gathers them over a few steps. Handing it every corner of a face each step (a box across two triangles
    // has six) makes it swap points every step, which loses their warm-started impulses and keeps resting
    // boxes jittering awake.
    void addDeepest(const BoxTriangleContact* contacts, int count, const btCollisionObject* boxObject,
                    const btTransform& boxPose, btManifoldResult& result) const {
        const BoxTriangleContact* deepest = std::min_element(
            contacts, contacts + count, [](const auto& x, const auto& y) { return x.distance < y.distance; });
        const btVector3 normal = boxPose.getBasis() * toBt(deepest->normal);
        const btVector3 onTriangle = boxPose * toBt(deepest->pointOnTriangle);
        // The manifold's second body carries the reported point, and the normal points from it to the first.
        if (manifold_->getBody0() == boxObject) result.addContactPoint(normal, onTriangle, deepest->distance);
        else result.addContactPoint(-normal, onTriangle + normal * deepest->distance, deepest->distance);
    }

    btPersistentManifold* manifold_;
    bool ownManifold_ = false;
};

// The dispatcher's pool hands out blocks the size of its largest built-in algorithm.
static_assert(sizeof(BoxTriangleAlgorithm) <= sizeof(btConvexConvexAlgorithm));

struct BoxTriangleCreate : btCollisionAlgorithmCreateFunc {
    btCollisionAlgorithm* CreateCollisionAlgorithm(btCollisionAlgorithmConstructionInfo& ci,
                                                   const btCollisionObjectWrapper* a,
                                                   const btCollisionObjectWrapper* b) override {
        void* memory = ci.m_dispatcher1->allocateCollisionAlgorithm(sizeof(BoxTriangleAlgorithm));
        return new (memory) BoxTriangleAlgorithm(ci, a, b);
    }
};

}  // namespace

void useBoxTriangleContacts(btCollisionDispatcher& dispatcher) {
    static auto* create = new BoxTriangleCreate;  // never destroyed: a static world may outlive main()
    dispatcher.registerCollisionCreateFunc(BOX_SHAPE_PROXYTYPE, TRIANGLE_SHAPE_PROXYTYPE, create);
    dispatcher.registerCollisionCreateFunc(TRIANGLE_SHAPE_PROXYTYPE, BOX_SHAPE_PROXYTYPE, create);
}

}  // namespace eng::detail
