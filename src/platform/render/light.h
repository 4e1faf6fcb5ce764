#pragma once
// Light component. A directional light shines along its object's +Z from infinitely far away; a point
// light fades with distance to nothing at `range`.
#include "platform/math/color.h"
#include "platform/math/color_space.h"
#include "platform/scene/component.h"

namespace eng {

enum class LightType { Directional, Point };

class Light : public Component {
public:
    LightType type = LightType::Directional;
    Color color = Color::white();
    float intensity = 1;
    float range = 10;  // point lights only

    void onEnable() override;
    void onDisable() override;
};

// Scene-wide lighting and fog. Fog is linear: none at `fogStart`, all `fogColor` at `fogEnd`. The colour
// space is the project's (project settings "colorSpace"), set once at start-up.
struct RenderSettings {
    ColorSpace colorSpace = ColorSpace::Gamma;
    Color ambientLight{0.2f, 0.2f, 0.2f, 1};
    bool fog = false;
    Color fogColor{0.5f, 0.5f, 0.5f, 1};
    float fogStart = 0;
    float fogEnd = 300;
};
RenderSettings& renderSettings();

}  // namespace eng
