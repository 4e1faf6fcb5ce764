/*
 * Picks clips and pitches with draws from the Audio random stream; an empty clip list returns null
 * without a draw.
 */
#include "platform/audio/audio_variation.h"

#include "platform/core/random.h"

namespace eng {

AudioClipRef pickRandomClip(std::span<const AudioClipRef> clips) {
    if (clips.empty()) return nullptr;
    return clips[static_cast<std::size_t>(engineRandom(EngineStream::Audio).range(0, static_cast<int>(clips.size())))];
}

float randomPitch(float min, float max) { return engineRandom(EngineStream::Audio).range(min, max); }

}  // namespace eng
