#pragma once
// Small random variations of sounds (which footstep, a shot's pitch), drawn from the audio stream of
// random numbers so that playing sounds never shifts a gameplay draw.
#include <span>

#include "platform/audio/audio_clip.h"

namespace eng {

// One of `clips`, uniformly; nullptr for an empty list.
AudioClipRef pickRandomClip(std::span<const AudioClipRef> clips);
// Uniform in [min, max].
float randomPitch(float min, float max);

}  // namespace eng
