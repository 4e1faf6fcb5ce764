/*
 * Runs a timed fade on a canvas group and starts one sound each time the component is enabled.
 * onEnable sets `shownFor_` to zero, update advances it and writes the opacity that alphaAt gives,
 * and -1 marks the run as finished.
 */
#include "missions/mission_complete_banner.h"

#include "platform/audio/audio_source.h"
#include "platform/core/log.h"
#include "platform/math/mathf.h"
#include "platform/scene/object.h"
#include "platform/scene/world.h"
#include "platform/time/time.h"

namespace game {

void MissionCompleteBanner::onEnable() {
    shownFor_ = 0;
    if (eng::CanvasGroup* group = Banner.get()) {
        // Zeroed before activation, so the banner does not appear with a leftover opacity.
        group->alpha = 0;
        group->gameObject().setActive(true);
    } else {
        eng::log::warning("MissionCompleteBanner on \"" + gameObject().name() + "\": no Banner; only the sound plays");
    }
    playSound();
}

void MissionCompleteBanner::update() {
    if (shownFor_ < 0) return;
    shownFor_ += eng::Time::unscaledDeltaTime();
    const float alpha = alphaAt(shownFor_);
    eng::CanvasGroup* group = Banner.get();
    if (group) group->alpha = alpha;
    if (shownFor_ < FadeInSeconds + HoldSeconds + FadeOutSeconds) return;
    shownFor_ = -1;
    if (group) group->gameObject().setActive(false);
}

float MissionCompleteBanner::alphaAt(float seconds) const {
    if (seconds < 0) return 0;
    if (seconds < FadeInSeconds) return seconds / FadeInSeconds;
    // From here `seconds` counts from the start of the fade-out: with the defaults, 3.1 s becomes
    // 0.3 s and the result is 1 - 0.3 / 0.6 = 0.5.
    seconds -= FadeInSeconds + HoldSeconds;
    if (seconds < 0) return 1;
    // A zero FadeOutSeconds skips the division and cuts straight to 0.
    return FadeOutSeconds > 0 ? eng::mathf::clamp01(1 - seconds / FadeOutSeconds) : 0;
}

// The sound manager carries the game's named effects (and the player's effect volume); a scene opened
// directly, without the menus that bring it, uses the banner's own source.
void MissionCompleteBanner::playSound() {
    if (eng::GameObject* manager = gameObject().world()->find("AudioManager")) {
        manager->sendMessage("play", std::string(kSoundName));
        return;
    }
    if (eng::AudioSource* source = Sound.get()) source->play();
}

}  // namespace game
