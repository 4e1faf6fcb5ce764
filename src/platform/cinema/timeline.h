#pragma once
// Timeline: a cut-scene of our own format, played by a TimelineDirector. Its tracks name objects by their
// path from the director's object (or, when not found there, from the scene's roots):
//   - transforms: keyframed local position, rotation and scale, on the same curves as animation clips;
//   - activations: an object active from `start` to `end` seconds and inactive outside;
//   - calls: a method called by name on every component of an object at a time, with one argument.
//
// A data asset: {"type": "Timeline", "length": 12, "transforms": [{"path": "Heli", "positionY": [...]}],
//                "activations": [{"path": "Rope", "start": 4, "end": 9}],
//                "calls": [{"path": "Heli", "event": {"time": 4, "function": "ActiveEvent"}}]}
#include <string>
#include <vector>

#include "platform/anim/animation_clip.h"

namespace eng {

struct TimelineActivation {
    std::string path;
    float start = 0;
    float end = 0;
};

struct TimelineCall {
    std::string path;
    AnimationEvent event;  // time, method name and argument
};

struct Timeline {
    float length = 0;  // seconds; 0 takes the end of the last key, activation or call
    bool loop = false;
    std::vector<TransformCurves> transforms;
    std::vector<TimelineActivation> activations;
    std::vector<TimelineCall> calls;

    void onEnable() { prepare(); }  // once, when read from its file
    // Sorts the calls by time and fills in the length; call after building a timeline in code.
    void prepare();
};

}  // namespace eng
