/*
 * The ballistics system's bullet-time events drive the state here, and lateUpdate turns that state
 * into a camera pose each frame. A start event stores the bullet and target and shows the camera,
 * path finished fixes a watching point and sets m_arrived, and the end event clears it all. An
 * empty m_bullet means no replay is being shown, and lateUpdate then leaves the transform alone.
 */
#include "sniper/range_bullet_time_camera.h"

#include "platform/render/camera.h"
#include "platform/scene/transform.h"
#include "sniper/ballistics/bullet_time_utility.h"
#include "sniper/sniper_and_ballistics_system.h"

namespace game {

using System = SniperAndBallisticsSystem;

void RangeBulletTimeCamera::awake() {
    m_camera = gameObject().getComponent<eng::Camera>();
    // This also activates every object in m_hiddenWhileShown, whatever state it was placed in.
    showCamera(false);
}

void RangeBulletTimeCamera::onEnable() {
    // The order matters: onDisable unsubscribes each token by its index here.
    m_subscriptions = {
        System::EBulletTimeStarted.subscribe(*this,
                                             [this](eng::Transform* bullet, eng::Transform* target,
                                                    const std::vector<BulletPoint>&,
                                                    float totalDistance) { onStarted(bullet, target, totalDistance); }),
        System::EBulletTimeUpdated.subscribe(
            *this, [this](float travelled, float totalDistance) { onUpdated(travelled, totalDistance); }),
        System::EBulletTimePathFinished.subscribe(*this, [this] { onPathFinished(); }),
        System::EBulletTimeEnded.subscribe(*this, [this] { onEnded(); })};
}

void RangeBulletTimeCamera::onDisable() {
    System::EBulletTimeStarted.unsubscribe(m_subscriptions[0]);
    System::EBulletTimeUpdated.unsubscribe(m_subscriptions[1]);
    System::EBulletTimePathFinished.unsubscribe(m_subscriptions[2]);
    System::EBulletTimeEnded.unsubscribe(m_subscriptions[3]);
    m_subscriptions = {};
    // Switching off in the middle of a replay must still bring back the hidden objects and turn
    // the camera off.
    onEnded();
}

void RangeBulletTimeCamera::onStarted(eng::Transform* bullet, eng::Transform* target, float) {
    m_bullet = bullet != nullptr ? &bullet->gameObject() : nullptr;
    m_target = target != nullptr ? &target->gameObject() : nullptr;
    m_arrived = false;
    showCamera(true);
    // Poses the camera at once, so it isn't left at its previous place until the next late update.
    lateUpdate();
}

void RangeBulletTimeCamera::onUpdated(float travelled, float totalDistance) {
    // On a 400 m path with the default fraction, the slow scale is set on each update past 340 m.
    // The first test keeps a zero-length path from dividing by zero.
    if (totalDistance > 0 && travelled / totalDistance > m_slowFraction)
        BulletTimeUtility::SetVirtualTimescale(m_slowTimescale);
}

void RangeBulletTimeCamera::onPathFinished() {
    const eng::GameObject* bullet = m_bullet.get();
    const eng::GameObject* target = m_target.get();
    // With either one gone, m_arrived stays false and the camera goes on following whatever bullet
    // is left.
    if (bullet == nullptr || target == nullptr) return;
    const eng::Transform& b = bullet->transform();
    // With the default distance of 4 this is 4 m back along the bullet's heading, 1.2 m to its
    // right and 0.6 m up from the target. It is computed once, so the viewpoint stays still
    // afterwards.
    m_watchFrom = target->transform().position() - b.forward() * m_watchDistance +
                  (b.right() + eng::Vec3::up() * 0.5f) * (m_watchDistance * 0.3f);
    m_arrived = true;
}

void RangeBulletTimeCamera::onEnded() {
    showCamera(false);
    m_bullet.reset();
    m_target.reset();
    m_arrived = false;
}

void RangeBulletTimeCamera::lateUpdate() {
    const eng::GameObject* bullet = m_bullet.get();
    if (bullet == nullptr) return;
    if (m_arrived) {
        transform().setPosition(m_watchFrom);
        if (const eng::GameObject* target = m_target.get()) transform().lookAt(target->transform());
        return;
    }
    const eng::Transform& b = bullet->transform();
    transform().setPosition(b.position() - b.forward() * m_followDistance + b.right() * m_sideOffset +
                            eng::Vec3::up() * m_heightOffset);
    transform().lookAt(b.position() + b.forward() * m_followDistance);
}

void RangeBulletTimeCamera::showCamera(bool show) {
    if (m_camera != nullptr) m_camera->setEnabled(show);
    for (const eng::Ref<eng::GameObject>& hidden : m_hiddenWhileShown)
        if (eng::GameObject* object = hidden.get()) object->setActive(!show);
}

}  // namespace game
