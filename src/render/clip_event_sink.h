#pragma once
// ClipEventSink: takes the events of the humanoid clips (the player's roll, punch, reload and hand-IK calls)
// on a figure that only shows its clips, as the humanoid viewer's do, where no player controller is there to
// receive them. It ignores every one of them; without it each event would log a missing-method warning.
#include "platform/scene/component.h"

namespace game {

class ClipEventSink : public eng::Component {
public:
    void ignore() {}
};

// The clip events the sink takes, by method name.
inline constexpr const char* kHumanoidClipEvents[] = {"roll",   "rollout", "nomove", "move",   "Rpunch",      "Lpunch",
                                                      "uppunch", "noik",    "ik",     "reload", "bulletcasing"};

}  // namespace game
