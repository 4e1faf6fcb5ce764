/*
 * Compares the player's health with the value of the frame before and treats a drop as a hit. A
 * hit places the marker toward the nearest threat and starts a countdown, which later frames turn
 * into the marker's alpha. The marker is placed only at the moment of the hit, so it does not
 * follow the threat while it fades. The vignette depends on the current health alone.
 */
#include "player/hud_damage_cue.h"

#include <algorithm>
#include <vector>

#include "platform/math/mathf.h"
#include "platform/scene/world.h"
#include "platform/time/time.h"
#include "player/hud_rules.h"
#include "player/hud_screen_marker.h"
#include "player/third_person_controller.h"

namespace game {

void HudDamageCue::start() {
    eng::World* world = gameObject().world();
    if (!PlayerCharacter && world) PlayerCharacter = world->findObjectOfType<ThirdPersonController>();
    const ThirdPersonController* p = PlayerCharacter.get();
    // Taking the present health as the baseline keeps the first update from seeing a false drop.
    lastHealth_ = p ? p->Health : kFullHealth;
    if (eng::Image* cue = DamageDirection.get()) cue->color.a = 0;
}

bool HudDamageCue::pointAtThreat() {
    eng::World* world = gameObject().world();
    const ThirdPersonController* p = PlayerCharacter.get();
    eng::Image* cue = DamageDirection.get();
    if (!world || !p || !cue) return false;
    std::vector<eng::GameObject*> threats;
    world->findAllWithTag(ThreatTag, threats);
    const eng::Vec3 from = p->transform().position();
    const eng::GameObject* nearest = nullptr;
    // Starting at ThreatRange makes this both the cutoff and the best distance so far. A threat at
    // exactly 60 metres still counts, and of two equally near ones the later in the list wins.
    float best = ThreatRange;
    for (const eng::GameObject* t : threats)
        if (const float d = eng::distance(t->transform().position(), from); d <= best) {
            best = d;
            nearest = t;
        }
    return nearest && placeOverWorldPoint(*cue, nearest->transform().position(), EdgeMargin);
}

void HudDamageCue::update() {
    const ThirdPersonController* p = PlayerCharacter.get();
    if (!p) return;
    const float health = p->Health;
    // A new drop restarts the flash at full length even during a fade, or ends it at once when no
    // threat can be pointed at. Unchanged or rising health just lets the countdown run.
    if (health < lastHealth_)
        flashLeft_ = pointAtThreat() ? FlashSeconds : 0;
    else
        flashLeft_ = std::max(0.0f, flashLeft_ - eng::Time::unscaledDeltaTime());
    lastHealth_ = health;
    // With 0.8 seconds of flash, 0.6 left gives alpha 0.75. A FlashSeconds of 0 hides the marker
    // and avoids dividing by zero.
    if (eng::Image* cue = DamageDirection.get()) cue->color.a = FlashSeconds > 0 ? eng::mathf::clamp01(flashLeft_ / FlashSeconds) : 0;
    if (eng::Image* vignette = Vignette.get()) vignette->color.a = lowHealthVignetteAlpha(health, LowHealth, VignetteMaxAlpha);
}

}  // namespace game
