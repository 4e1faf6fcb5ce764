#pragma once
// Spins the bullet-time bullet's visuals about their length, at the replay's own speed.
#include "platform/scene/component.h"
#include "platform/scene/object.h"
#include "platform/scene/ref.h"

namespace game {

class BulletRotator : public eng::Component {
public:
    eng::Ref<eng::GameObject> m_visuals;
    float m_rotateSpeed = 5000;  // degrees per real second at virtual time scale 1

    void update() override;
};

}  // namespace game
