#pragma once
// Gusts: every 0.4 s the scene's wind is set to the wind it started with plus a random swing per
// component, swelling and fading with a sine of the game time.
#include "platform/math/vec.h"
#include "platform/scene/asset.h"
#include "platform/scene/component.h"
#include "sniper/ballistics/environment_properties.h"

namespace game {

class WindRandomizer : public eng::Component {
public:
    eng::Vec3 m_randomization{};  // km/h of swing per component
    float m_randomizationSpeed = 5.0f;
    float m_timer = 0;

    void start() override;
    void update() override;

private:
    eng::Asset<EnvironmentProperties> m_environment;  // the ballistics system's private air
    eng::Vec3 m_startWind{};
};

}  // namespace game
