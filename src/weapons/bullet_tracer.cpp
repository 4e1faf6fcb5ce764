/*
 * Poses the object's own transform as a streak between two stored points: Fly resets the clock,
 * each update advances it, and tail() and head() read the ends back from the transform.
 */
#include "weapons/bullet_tracer.h"

#include "platform/math/mathf.h"
#include "platform/math/quat.h"
#include "platform/scene/transform.h"
#include "platform/time/time.h"

namespace game {

void BulletTracer::Fly(eng::Vec3 muzzle, eng::Vec3 hit) {
    from_ = muzzle;
    to_ = hit;
    elapsed_ = 0;
    place();
}

void BulletTracer::update() {
    elapsed_ += eng::Time::deltaTime();
    place();
}

// The tail runs from the muzzle to the hit while the streak thins out.
void BulletTracer::place() {
    // A zero or negative Seconds counts as finished, which avoids dividing by zero. With the
    // defaults, 0.05 s gives progress 0.5 and width 0.025.
    const float progress = Seconds > 0 ? eng::mathf::clamp01(elapsed_ / Seconds) : 1;
    const eng::Vec3 from = eng::lerp(from_, to_, progress);
    const eng::Vec3 path = to_ - from;
    const float length = eng::length(path);
    const float width = Width * (1 - progress);
    eng::Transform& t = transform();
    // At the hit the path has no direction, so the last rotation stays.
    if (length > 1e-4f) t.setRotation(eng::lookRotation(path / length));
    t.setPosition(from + path * 0.5f);
    t.setLocalScale({width, width, length});
}

eng::Vec3 BulletTracer::tail() const {
    const eng::Transform& t = transform();
    return t.position() - t.forward() * (t.localScale().z * 0.5f);
}

eng::Vec3 BulletTracer::head() const {
    const eng::Transform& t = transform();
    return t.position() + t.forward() * (t.localScale().z * 0.5f);
}

}  // namespace game
