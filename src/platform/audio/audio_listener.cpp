/*
 * Joins the current audio system on awake and leaves it on destruction, unless that system went
 * first.
 */
#include "platform/audio/audio_listener.h"

#include "platform/audio/audio_system.h"

namespace eng {

AudioListener::~AudioListener() {
    if (system_) system_->removeListener(*this);
}

void AudioListener::awake() {
    if (!system_ && (system_ = AudioSystem::current())) system_->addListener(*this);
}

}  // namespace eng
