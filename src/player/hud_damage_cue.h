#pragma once
// HudDamageCue: what the player sees when hurt. Each drop of the player's Health flashes a red marker at
// the screen edge on the side of the nearest threat (the closest active object tagged `ThreatTag` within
// `ThreatRange` metres), fading over `FlashSeconds` of real time; with no threat near, the marker stays
// hidden and only the vignette shows. The low-health vignette darkens the screen's edges in red as
// Health falls below `LowHealth`.
#include <string>

#include "platform/scene/component.h"
#include "platform/scene/ref.h"
#include "platform/ui/graphic.h"

namespace game {

class ThirdPersonController;

class HudDamageCue : public eng::Component {
public:
    eng::Ref<ThirdPersonController> PlayerCharacter;  // empty at start: the scene's first player controller
    eng::Ref<eng::Image> Vignette;         // full-screen, its alpha follows the health
    eng::Ref<eng::Image> DamageDirection;  // moved to the threat's side on each hit
    float LowHealth = 35;
    float VignetteMaxAlpha = 0.75f;
    float FlashSeconds = 0.8f;
    std::string ThreatTag = "Enemy";
    float ThreatRange = 60;
    float EdgeMargin = 60;  // pixels kept between the marker and the safe area's border

    void start() override;
    void update() override;

private:
    float lastHealth_ = 0;
    float flashLeft_ = 0;
    bool pointAtThreat();
};

}  // namespace game
