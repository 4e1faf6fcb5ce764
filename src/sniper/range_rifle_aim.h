#pragma once
// The firing range's fixed rifle: the player looks through it with the mouse, and its transform is the
// muzzle of every shot. Left button fires, right button zooms the scope, the wheel steps through the
// scope's zero distances. It computes the bullet's zero table when the range starts. The sniper
// levels' rifle replaces it; this one exists so the ballistics can be tried on the range.
#include "platform/scene/asset.h"
#include "platform/scene/component.h"
#include "platform/scene/object.h"
#include "platform/scene/ref.h"
#include "sniper/ballistics/bullet_properties.h"

namespace eng {
class Camera;
}

namespace game {

class RangeRifleAim : public eng::Component {
public:
    eng::Asset<BulletProperties> m_bullet;
    eng::Ref<eng::GameObject> m_bulletTimeFireTransform;  // where a replayed bullet starts (none: the rifle)
    eng::Ref<eng::GameObject> m_bulletTimeBullet;         // the replayed bullet (none: no bullet time)
    eng::Ref<eng::GameObject> m_rifleModel;               // hidden while looking through the scope
    float m_lookSensitivity = 0.05f;  // degrees per pixel of mouse movement
    float m_maxYaw = 16;              // degrees either side of where the rifle was placed
    float m_maxPitch = 6;
    float m_zoomFieldOfView = 4;  // degrees, right button held
    float m_zoomSpeed = 12;       // fraction of the way per second

    void start() override;
    void update() override;

    float yaw() const { return m_yaw; }
    float pitch() const { return m_pitch; }

private:
    void fire();

    eng::Vec3 m_restEuler;
    float m_yaw = 0, m_pitch = 0;
    float m_normalFieldOfView = 60;
    eng::Camera* m_camera = nullptr;
};

}  // namespace game
