#include "platform/time/sequence.h"

namespace eng {
// Placeholder until the coroutine runner lands.
SequenceRunner::SequenceRunner() = default;
SequenceRunner::~SequenceRunner() = default;
void SequenceRunner::stop(SequenceId) {}
void SequenceRunner::stopAll(const Component&) {}
void SequenceRunner::stopForObject(const GameObject&) {}
bool SequenceRunner::isRunning(SequenceId) const { return false; }
void SequenceRunner::resumeFixed() {}
void SequenceRunner::resumeFrame() {}
void SequenceRunner::resumeEndOfFrame() {}
void SequenceRunner::clear() {}
}  // namespace eng
