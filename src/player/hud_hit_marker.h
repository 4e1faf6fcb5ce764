#pragma once
// HudHitMarker: the "you hit something" feedback. When the player's bullet strikes anything, the bullet
// code calls HudHitMarker::notifyHit(); the marker at the crosshair flashes and fades over `ShowSeconds`
// of real time and a short tick sounds (the scene's `HitSound`, or one made in code when none is set).
#include <cstdint>

#include "platform/audio/audio_clip.h"
#include "platform/scene/component.h"
#include "platform/scene/ref.h"
#include "platform/ui/graphic.h"

namespace eng {
class AudioSource;
}

namespace game {

class HudHitMarker : public eng::Component {
public:
    eng::Ref<eng::Image> Marker;          // shown at full alpha on a hit, then faded out
    eng::Ref<eng::AudioSource> HitAudio;  // empty: the audio source on this object, if any
    eng::AudioClipRef HitSound;           // empty: a short synthetic tick
    float ShowSeconds = 0.25f;

    // The player's bullet struck something. Safe to call with no marker in the scene.
    static void notifyHit() { ++hitsSoFar_; }

    void start() override;
    void update() override;

private:
    static inline uint64_t hitsSoFar_ = 0;
    uint64_t hitsSeen_ = 0;
    float fadeLeft_ = 0;
};

// A 70 ms decaying 1.8 kHz tick, made once.
eng::AudioClipRef syntheticHitTick();

}  // namespace game
