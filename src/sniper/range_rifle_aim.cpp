/*
 * start records the placed rotation and normal field of view, then registers this object as the
 * system's fire transform and activates the bullet. Each update turns mouse movement into clamped
 * yaw and pitch offsets from that rotation, eases the zoom, steps the zero distance and finally
 * handles the trigger. All of it stops while a replay runs.
 */
#include "sniper/range_rifle_aim.h"

#include "platform/core/log.h"
#include "platform/input/input.h"
#include "platform/math/quat.h"
#include "platform/render/camera.h"
#include "platform/time/time.h"
#include "sniper/sniper_and_ballistics_system.h"

#include <algorithm>

namespace game {

void RangeRifleAim::start() {
    m_restEuler = eulerAngles(transform().localRotation());
    m_camera = gameObject().getComponent<eng::Camera>();
    // Both the zoom's resting value and the divisor for the look scaling in update.
    if (m_camera != nullptr) m_normalFieldOfView = m_camera->fieldOfView;
    SniperAndBallisticsSystem* system = SniperAndBallisticsSystem::instance();
    if (system == nullptr) {
        eng::log::error("RangeRifleAim found no ballistics system in the scene, the rifle cannot fire");
        return;
    }
    system->m_fireTransform = &gameObject();
    if (m_bullet) {
        system->ActivateBullet(*m_bullet);
    } else {
        eng::log::error("RangeRifleAim has no bullet, the rifle cannot fire");
    }
}

void RangeRifleAim::update() {
    const SniperAndBallisticsSystem* system = SniperAndBallisticsSystem::instance();
    // The replay shows the shot already fired; the rifle waits for it.
    if (system == nullptr || system->BulletTimeRunning()) return;

    // Through the zoomed scope the same mouse movement turns the rifle less.
    const float zoom = m_camera != nullptr ? m_camera->fieldOfView / m_normalFieldOfView : 1.0f;
    // With the defaults and a normal view of 60 degrees, 100 pixels turn the rifle 5 degrees;
    // fully zoomed to 4 degrees, they turn it about 0.33.
    const eng::Vec2 delta = eng::Input::mouseDelta() * (m_lookSensitivity * zoom);
    m_yaw = std::clamp(m_yaw + delta.x, -m_maxYaw, m_maxYaw);
    m_pitch = std::clamp(m_pitch + delta.y, -m_maxPitch, m_maxPitch);
    // Pitching up is a negative turn about x.
    transform().setLocalRotation(eng::euler(m_restEuler.x - m_pitch, m_restEuler.y + m_yaw, m_restEuler.z));

    const bool zoomed = eng::Input::getMouseButton(1);
    // The model is wrong exactly when its active state equals zoomed, so setActive is called only
    // on a change.
    if (eng::GameObject* model = m_rifleModel.get(); model != nullptr && model->activeSelf() == zoomed)
        model->setActive(!zoomed);
    if (m_camera != nullptr) {
        const float target = zoomed ? m_zoomFieldOfView : m_normalFieldOfView;
        // A frame of 1/60 s closes 0.2 of the remaining gap. The clamp keeps frames longer than
        // 1/12 s from overshooting the target.
        const float t = std::clamp(m_zoomSpeed * eng::Time::unscaledDeltaTime(), 0.0f, 1.0f);
        m_camera->fieldOfView += (target - m_camera->fieldOfView) * t;
    }

    const float scroll = eng::Input::mouseScrollDelta().y;
    // Only the sign counts, so a fast scroll still moves one step per frame.
    if (scroll > 0) SniperAndBallisticsSystem::instance()->CycleZeroDistanceUp();
    if (scroll < 0) SniperAndBallisticsSystem::instance()->CycleZeroDistanceDown();

    // Comes after the turn, so the shot uses this frame's aim.
    if (eng::Input::getMouseButtonDown(0)) fire();
}

void RangeRifleAim::fire() {
    SniperAndBallisticsSystem* system = SniperAndBallisticsSystem::instance();
    if (system == nullptr || !m_bullet) return;
    eng::GameObject* from = m_bulletTimeFireTransform.get();
    eng::GameObject* bullet = m_bulletTimeBullet.get();
    // Passing a null bullet transform is how a shot goes without bullet time.
    system->FireBallisticsBullet(m_bullet, from != nullptr ? &from->transform() : &transform(),
                                 bullet != nullptr ? &bullet->transform() : nullptr);
}

}  // namespace game
