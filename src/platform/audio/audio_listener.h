#pragma once
// AudioListener: the ears of the scene, normally on the main camera. Positioned sounds are panned and
// faded from where the first enabled listener stands.
#include "platform/scene/component.h"

namespace eng {

class AudioSystem;

class AudioListener : public Component {
public:
    ~AudioListener() override;
    void awake() override;
    void detachFromSystem() { system_ = nullptr; }

private:
    AudioSystem* system_ = nullptr;
};

}  // namespace eng
