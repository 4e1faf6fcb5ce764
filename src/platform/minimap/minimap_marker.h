#pragma once
// A map icon that follows its object: drawn by the map's icon layers (minimap_icons.h) at the object's
// place while the object is active. Removing an object's markers takes them off every map at once, or
// after a short fade.
#include <string>

#include "platform/math/color.h"
#include "platform/scene/component.h"

namespace eng {

class GameObject;

class MinimapMarker : public Component {
public:
    std::string icon = "MinimapDot";  // a UI sprite
    Color color = Color::white();
    float size = 36;                  // canvas units
    bool rotateWithObject = false;    // turns with the object's facing (the player's arrow)
    bool clampToRim = true;           // outside the small map: on its rim (false: not shown)
    int order = 0;                    // higher draws on top (the player's arrow over what it stands on)

    void onEnable() override;
    void onDisable() override;
    void update() override;

    // 1 while shown, falling to 0 over a fade.
    float opacity() const { return opacity_; }
    void fadeOut(float seconds);

private:
    void remove();
    float opacity_ = 1;
    float fadeSpeed_ = 0;  // opacity lost per second; 0 while not fading
};

inline constexpr float kMarkerFadeSeconds = 0.5f;

// Removes the markers `object` carries: at once (gone from this frame's maps) or after a short fade.
void removeMinimapMarkers(GameObject& object, bool immediate);

}  // namespace eng
