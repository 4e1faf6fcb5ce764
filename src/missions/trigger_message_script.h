#pragma once
// TriggerMessageScript: a one-shot message point. The first time the player walks in it shows its
// instruction, hides its marker (the first child), silences its own sound and brings out the mission's
// objects.
#include <string>

#include "platform/audio/audio_source.h"
#include "platform/scene/component.h"
#include "platform/scene/object.h"
#include "platform/scene/ref.h"

namespace game {

class TriggerMessageScript : public eng::Component {
public:
    bool IsTriggered = false;
    std::string triggerInstruction;
    eng::Ref<eng::AudioSource> audioSource;  // its own, taken at start
    eng::Ref<eng::GameObject> missionObjects;

    void start() override;
    void onTriggerEnter(eng::Collider& other) override;
};

}  // namespace game
