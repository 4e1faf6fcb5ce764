/*
 * Selects the audio backend and supplies the null one, which ignores submitted voices. When OpenAL
 * cannot provide the requested device or loopback output, makeAudioBackend() logs a warning and
 * falls back to the null backend, so callers get an object either way.
 */
#include "platform/audio/audio_backend.h"
#include "platform/core/log.h"

namespace eng {

namespace {

class NullAudioBackend final : public AudioBackend {
public:
    AudioBackendKind kind() const override { return AudioBackendKind::Null; }
    void submit(std::span<const Voice>) override {}
};

}  // namespace

std::unique_ptr<AudioBackend> makeNullAudioBackend() { return std::make_unique<NullAudioBackend>(); }

// After a fallback, kind() reports Null and not the kind that was asked for.
std::unique_ptr<AudioBackend> makeAudioBackend(AudioBackendKind kind) {
    if (kind == AudioBackendKind::Null) return makeNullAudioBackend();
    if (auto backend = makeOpenALBackend(kind == AudioBackendKind::Loopback)) return backend;
    log::warning(kind == AudioBackendKind::Loopback ? "Audio: OpenAL loopback is not available; sound is silent"
                                                    : "Audio: no sound device could be opened; sound is silent");
    return makeNullAudioBackend();
}

}  // namespace eng
