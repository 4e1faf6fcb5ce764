#pragma once
// The firing range's bullet-time camera: while a shot is replayed it takes over the screen, flies
// behind and beside the bullet, slows the replay for the last stretch before the target and, once the
// bullet has arrived, steps back and watches the hit from a few metres until the replay ends. Its subscription is what
// allows bullet time on the range. The sniper levels get their own bullet-time camera.
#include "platform/core/event.h"
#include "platform/math/vec.h"
#include "platform/scene/component.h"
#include "platform/scene/object.h"
#include "platform/scene/ref.h"
#include "sniper/ballistics/bullet_point.h"

#include <array>
#include <vector>

namespace eng {
class Camera;
}

namespace game {

class RangeBulletTimeCamera : public eng::Component {
public:
    float m_followDistance = 1.2f;  // metres behind the bullet
    float m_sideOffset = 0.35f;     // metres to its right
    float m_heightOffset = 0.15f;
    float m_slowFraction = 0.85f;    // of the path, after which the replay slows
    float m_slowTimescale = 0.25f;   // virtual time scale of that last stretch
    float m_watchDistance = 4;       // metres before the target, once the bullet has arrived
    std::vector<eng::Ref<eng::GameObject>> m_hiddenWhileShown;

    void awake() override;
    void onEnable() override;
    void onDisable() override;
    void lateUpdate() override;

    bool following() const { return m_bullet.get() != nullptr && !m_arrived; }

private:
    void onStarted(eng::Transform* bullet, eng::Transform* target, float totalDistance);
    void onUpdated(float travelled, float totalDistance);
    void onPathFinished();
    void onEnded();
    void showCamera(bool show);

    eng::Camera* m_camera = nullptr;
    eng::Ref<eng::GameObject> m_bullet;
    eng::Ref<eng::GameObject> m_target;
    bool m_arrived = false;
    eng::Vec3 m_watchFrom;
    std::array<eng::EventToken, 4> m_subscriptions{};  // started, updated, path finished, ended
};

}  // namespace game
