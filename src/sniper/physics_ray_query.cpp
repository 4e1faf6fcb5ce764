/*
 * Turns the ballistics code's double-precision rays into float raycasts against the physics world,
 * limited to the layers in mask_, and turns the results back through toRayHit. Both cast and
 * castAll share that conversion, so surfaces and bullet-time targets are found the same way for
 * either.
 */
#include "sniper/physics_ray_query.h"

#include <array>

#include "platform/physics/physics_world.h"
#include "platform/scene/object.h"
#include "sniper/ballistic_surface_component.h"
#include "sniper/bullet_time_target.h"

namespace game {

namespace {
// Also caps castAll: a larger span still gets at most 16 hits.
constexpr std::size_t kMaxHitsPerRay = 16;

// Surfaces and bullet-time targets may sit on the struck collider's object or on one of its parents
// (a body part's collider under the character that carries the settings).
RayHit toRayHit(const eng::RaycastHit& h) {
    RayHit out;
    out.point = Vec3d(h.point);
    out.normal = Vec3d(h.normal);
    out.distance = h.distance;
    // A hit without an object keeps RayHit's default handle, surface and target flag.
    if (eng::GameObject* o = h.gameObject) {
        out.object = o->handle();
        if (const BallisticSurface* s = o->getComponentInParent<BallisticSurface>()) out.surface = s;
        if (const BulletTimeTarget* t = o->getComponentInParent<BulletTimeTarget>()) out.activeBulletTimeTarget = t->IsActive();
    }
    return out;
}
}  // namespace

bool PhysicsRayQuery::cast(const Vec3d& origin, const Vec3d& direction, double length, RayHit& hit) const {
    eng::RaycastHit h;
    // On a miss the caller's hit is left untouched.
    if (!physics_.raycast(toFloat(origin), toFloat(direction), h, static_cast<float>(length), mask_)) return false;
    hit = toRayHit(h);
    return true;
}

std::size_t PhysicsRayQuery::castAll(const Vec3d& origin, const Vec3d& direction, double length,
                                     std::span<RayHit> hits) const {
    std::array<eng::RaycastHit, kMaxHitsPerRay> found;
    const int n = physics_.raycastAll(toFloat(origin), toFloat(direction), found, static_cast<float>(length), mask_);
    std::size_t written = 0;
    // Stops at the smaller of the two counts: 5 hits found with room for 3 writes 3, in the order
    // the physics world gave them.
    for (int i = 0; i < n && written < hits.size(); ++i) hits[written++] = toRayHit(found[static_cast<std::size_t>(i)]);
    return written;
}

}  // namespace game
