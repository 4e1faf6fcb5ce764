#pragma once
// Timed sequences: member coroutines of a component that wait and act in turn.
//
//   Sequence Door::openSlowly(float seconds) {   // by-value parameters only (GCC 12 coroutine bugs)
//       co_await waitSeconds(seconds);
//       open();
//       co_await nextFrame();
//   }
//   ... startSequence(openSlowly(2));
//
// A started sequence runs its first segment at once, inside startSequence. A wait resumes once, on the
// first frame past its deadline. Sequences keep running while their component is disabled and stop when
// its object is deactivated or removed.
#include <coroutine>
#include <cstdint>
#include <functional>
#include <vector>

#include "platform/scene/handle.h"

namespace eng {

class Component;
class GameObject;
using SequenceId = uint64_t;

class Sequence;  // coroutine return type; defined below by the sequence runner's author

class SequenceRunner {
public:
    SequenceRunner();
    ~SequenceRunner();
    SequenceId start(Component& owner, Sequence&& sequence);
    void stop(SequenceId id);
    void stopAll(const Component& owner);
    void stopForObject(const GameObject& root);  // the object and its children were deactivated
    bool isRunning(SequenceId id) const;
    void resumeFixed();       // after each physics step
    void resumeFrame();       // after the per-frame callbacks and scheduled calls
    void resumeEndOfFrame();  // after rendering
    void clear();
};

}  // namespace eng
