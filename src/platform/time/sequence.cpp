#include "platform/time/sequence.h"

#include <cmath>
#include <exception>
#include <string>

#include "platform/core/log.h"
#include "platform/scene/object.h"
#include "platform/time/time.h"

namespace eng {

// Ids carry the record's slot and its generation, so the id of a finished sequence never names a later one.
namespace {
SequenceId makeId(uint32_t index, uint32_t generation) { return (SequenceId(generation) << 32) | index; }
uint32_t indexOf(SequenceId id) { return static_cast<uint32_t>(id & 0xffffffffu); }
uint32_t generationOf(SequenceId id) { return static_cast<uint32_t>(id >> 32); }

bool inSubtree(const Component& c, const GameObject& root) {
    for (const Transform* t = &c.transform(); t; t = t->parent())
        if (&t->gameObject() == &root) return true;
    return false;
}
}  // namespace

void Sequence::promise_type::unhandled_exception() noexcept {
    try {
        throw;
    } catch (const std::exception& e) {
        log::error(std::string("Sequence ended by an error: ") + e.what());
    } catch (...) {
        log::error("Sequence ended by an unknown error");
    }
}

void Wait::await_suspend(Sequence::Coroutine h) const {
    if (h.promise().runner) h.promise().runner->addWait(h.promise(), h, kind, seconds, nullptr);
}

void WaitUntil::await_suspend(Sequence::Coroutine h) const {
    if (h.promise().runner) h.promise().runner->addWait(h.promise(), h, WaitKind::Until, 0, &condition);
}

SequenceRunner::SequenceRunner() = default;
SequenceRunner::~SequenceRunner() { clear(); }

SequenceId SequenceRunner::start(Component& owner, Sequence&& sequence) {
    if (sequence.empty()) {
        log::error("Cannot start an empty sequence on " + std::string(owner.name()));
        return 0;
    }
    if (owner.removed() || !owner.gameObject().activeInHierarchy()) {
        // The sequence is destroyed unstarted with the argument.
        log::error("Cannot start a sequence on " + std::string(owner.name()) + ": the object is " +
                   (owner.removed() ? "being removed" : "inactive"));
        return 0;
    }
    uint32_t index;
    if (!freeRecords_.empty()) {
        index = freeRecords_.back();
        freeRecords_.pop_back();
    } else {
        index = static_cast<uint32_t>(records_.size());
        records_.emplace_back();
    }
    Record& r = records_[index];
    const Sequence::Coroutine root = sequence.release();
    r.root = root;
    r.owner = &owner;
    r.live = true;
    r.resuming = false;
    r.stopping = false;
    const SequenceId id = makeId(index, r.generation);
    root.promise().runner = this;
    root.promise().id = id;
    resume(id, root);
    return id;
}

SequenceRunner::Record* SequenceRunner::find(SequenceId id) {
    const uint32_t index = indexOf(id);
    if (index >= records_.size()) return nullptr;
    Record& r = records_[index];
    return r.live && r.generation == generationOf(id) ? &r : nullptr;
}

const SequenceRunner::Record* SequenceRunner::find(SequenceId id) const {
    return const_cast<SequenceRunner*>(this)->find(id);
}

bool SequenceRunner::isRunning(SequenceId id) const {
    const Record* r = find(id);
    return r && !r->stopping;
}

void SequenceRunner::resume(SequenceId id, std::coroutine_handle<> leaf) {
    Record* r = find(id);
    if (!r || r->stopping) return;
    r->resuming = true;
    leaf.resume();
    r = find(id);  // the segment may have started sequences and moved the records
    r->resuming = false;
    if (r->stopping || r->root.done()) release(*r);
}

// Frees the slot before destroying the frame: the destructors of its locals may start or stop sequences.
void SequenceRunner::release(Record& record) {
    const std::coroutine_handle<> root = record.root;
    record.root = {};
    record.owner = nullptr;
    record.live = false;
    if (++record.generation == 0) record.generation = 1;
    freeRecords_.push_back(static_cast<uint32_t>(&record - records_.data()));
    root.destroy();
}

void SequenceRunner::stop(SequenceId id) {
    Record* r = find(id);
    if (!r) return;
    if (r->resuming) r->stopping = true;
    else release(*r);
}

void SequenceRunner::stopAll(const Component& owner) {
    for (std::size_t i = 0; i < records_.size(); ++i)
        if (records_[i].live && records_[i].owner == &owner) stop(makeId(uint32_t(i), records_[i].generation));
}

void SequenceRunner::stopForObject(const GameObject& root) {
    for (std::size_t i = 0; i < records_.size(); ++i)
        if (records_[i].live && inSubtree(*records_[i].owner, root))
            stop(makeId(uint32_t(i), records_[i].generation));
}

void SequenceRunner::clear() {
    for (std::size_t i = 0; i < records_.size(); ++i)
        if (records_[i].live) stop(makeId(uint32_t(i), records_[i].generation));
}

void SequenceRunner::addWait(const Sequence::promise_type& p, std::coroutine_handle<> leaf, WaitKind kind,
                             float seconds, const std::function<bool()>* condition) {
    const Clock& k = clock();
    if (std::isnan(seconds)) {
        log::warning("Sequence wait of a time that is not a number; waiting one frame");
        seconds = 0;
    }
    // Deadlines count from the frame's time, also for a wait that begins inside a physics step.
    double deadline = 0;
    if (kind == WaitKind::Seconds) deadline = k.time + double(seconds);
    if (kind == WaitKind::RealSeconds) deadline = k.unscaledTime + double(seconds);
    const Waiting w{p.id, leaf, kind, k.frameCount, deadline, condition};
    if (kind == WaitKind::FixedStep) fixedQueue_.push_back(w);
    else if (kind == WaitKind::EndOfFrame) endOfFrameQueue_.push_back(w);
    else frameQueue_.push_back(w);
}

bool SequenceRunner::isDue(const Waiting& w) const {
    const Clock& k = clock();
    switch (w.kind) {
        case WaitKind::FixedStep:
        case WaitKind::EndOfFrame: return true;
        case WaitKind::NextFrame: return k.frameCount > w.frame;
        case WaitKind::Seconds: return k.frameCount > w.frame && k.time >= w.deadline;
        case WaitKind::RealSeconds: return k.frameCount > w.frame && k.unscaledTime >= w.deadline;
        case WaitKind::Until: return k.frameCount > w.frame && (*w.condition)();
    }
    return false;
}

// Resumes the due waits that were in the queue when the pass began, in the order they began; waits added
// by the resumed segments wait for a later pass. Entries are copied out before resuming because a segment
// may add waits and move the queue.
void SequenceRunner::runPass(std::vector<Waiting>& queue) {
    const std::size_t count = queue.size();
    for (std::size_t i = 0; i < count; ++i) {
        const Waiting w = queue[i];
        const Record* r = find(w.id);
        if (!r || r->stopping || r->owner->removed()) {
            // A removed owner gets no further segments, also in the frame its removal was asked for.
            queue[i].leaf = {};
            if (r) stop(w.id);
            continue;
        }
        if (!isDue(w)) continue;
        queue[i].leaf = {};
        resume(w.id, w.leaf);
    }
    std::erase_if(queue, [](const Waiting& w) { return !w.leaf; });
}

void SequenceRunner::resumeFixed() { runPass(fixedQueue_); }
void SequenceRunner::resumeFrame() { runPass(frameQueue_); }
void SequenceRunner::resumeEndOfFrame() { runPass(endOfFrameQueue_); }

}  // namespace eng
