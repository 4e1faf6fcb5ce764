/*
 * Links bullet hits to the marker through a shared counter: notifyHit raises it, and each marker
 * compares it with the count it last saw. The bullet code therefore needs no reference to the HUD.
 * A change restarts the fade and plays the sound; otherwise the fade runs down.
 */
#include "player/hud_hit_marker.h"

#include <cmath>
#include <cstdint>
#include <numbers>
#include <vector>

#include "platform/audio/audio_source.h"
#include "platform/math/mathf.h"
#include "platform/scene/object.h"
#include "platform/time/time.h"

namespace game {

eng::AudioClipRef syntheticHitTick() {
    static const eng::AudioClipRef tick = [] {
        constexpr int kRate = 22050;
        // Multiplying before dividing matters in integer arithmetic: 22050 * 70 / 1000 gives 1543
        // frames, while 70 / 1000 alone would be 0.
        constexpr int kFrames = kRate * 70 / 1000;
        std::vector<int16_t> samples(kFrames);
        for (int i = 0; i < kFrames; ++i) {
            const double t = static_cast<double>(i) / kRate;
            // The envelope falls from 1 to about 0.015 by the end, so the sound does not break off
            // with a click. The peak of 12000 fits well within 16 bits.
            const double envelope = std::exp(-t * 60);
            samples[static_cast<size_t>(i)] = static_cast<int16_t>(std::lround(12000 * envelope * std::sin(2 * std::numbers::pi * 1800 * t)));
        }
        return eng::AudioClip::fromSamples("HitTick", 1, kRate, samples);
    }();
    return tick;
}

void HudHitMarker::start() {
    hitsSeen_ = hitsSoFar_;  // hits before this scene are not ours
    if (!HitAudio) HitAudio = getComponent<eng::AudioSource>();
    if (!HitSound) HitSound = syntheticHitTick();
    if (eng::Image* marker = Marker.get()) marker->color.a = 0;
}

void HudHitMarker::update() {
    const float dt = eng::Time::unscaledDeltaTime();
    // Several hits between two updates give one flash and one tick, since only the change is
    // tested and the count is caught up in one step.
    if (hitsSoFar_ != hitsSeen_) {
        hitsSeen_ = hitsSoFar_;
        fadeLeft_ = ShowSeconds;
        if (eng::AudioSource* audio = HitAudio.get()) audio->playOneShot(HitSound);
    } else {
        fadeLeft_ = std::max(0.0f, fadeLeft_ - dt);
    }
    // With 0.25 seconds to show, 0.15 left gives alpha 0.6; a ShowSeconds of 0 keeps the marker
    // hidden.
    if (eng::Image* marker = Marker.get()) marker->color.a = ShowSeconds > 0 ? eng::mathf::clamp01(fadeLeft_ / ShowSeconds) : 0;
}

}  // namespace game
