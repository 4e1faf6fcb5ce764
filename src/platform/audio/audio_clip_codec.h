#pragma once
// Audio clips as settings in scene and data files: a clip field holds the clip's asset path
// ("audio/click.wav") or null. Include this where types with clip fields are registered.
#include <memory>

#include "platform/audio/audio_clip.h"
#include "platform/scene/codecs.h"

namespace eng {

template <>
struct Codec<AudioClipRef> {
    static const char* typeName() { return "AudioClip"; }
    // A path that cannot be read gives a silent clip (AudioClip::load logs it), not a refused field.
    static bool read(AudioClipRef& value, const DataNode& node, LoadContext& ctx) {
        if (node.isNull()) {
            value = nullptr;
            return true;
        }
        if (!node.isString()) return detail::expected(ctx, "an audio clip path", node);
        value = AudioClip::load(node.asString());
        return true;
    }
    static void write(const AudioClipRef& value, JsonWriter& out) {
        if (value) out.value(value->name());
        else out.null();
    }
};

}  // namespace eng
