#pragma once
// Timed sequences: member coroutines of a component that wait and act in turn.
//
//   eng::Sequence Door::openSlowly(float seconds) {   // a member coroutine, by-value parameters only
//       co_await eng::waitSeconds(seconds);
//       open();
//       co_await eng::nextFrame();
//   }
//   ... startSequence(openSlowly(2));
//
// Waits: waitSeconds (scaled game time), waitRealSeconds (unscaled time), nextFrame, waitUntil (condition
// checked once per frame), waitFixedStep (after the next physics step), waitEndOfFrame (after rendering),
// and `co_await other(...)`, a nested sequence: the outer one goes on when the inner one ends.
//
// Timing rules:
// - A started sequence runs its first segment at once, inside startSequence.
// - A wait resumes once: time waits on the first frame whose (scaled or unscaled) time has reached the
//   deadline, after the per-frame callbacks and scheduled calls. Waits of the frame pass never resume in
//   the frame they began, so waitSeconds(0) is one frame. With time scale 0 a scaled wait never ends and
//   a real-time wait does.
// - waitFixedStep and waitEndOfFrame resume in the next such pass after the wait began, which may be in
//   the same frame (an on-screen button started from input clears its flag at the end of that frame).
//
// Sequences and deactivation (compare the calls scheduled by name, platform/time/scheduler.h):
// - Disabling the component does not stop its sequences; deactivating its object or any ancestor stops
//   them for good (activating the object again does not bring them back), and so does removal.
// - Calls scheduled by method name outlive deactivation: they stop only on removal or cancelInvoke.
//
// Stopping: stopSequence(id), stopAllSequences(), deactivation and removal destroy the coroutine frame;
// the sequence gets no further segments. A sequence that stops itself runs on to its next wait.
//
// GCC 12 miscompiles some coroutine forms: keep sequences as member functions of the component with
// by-value parameters (no references, no coroutine lambdas). A waitUntil condition that captures
// anything with a destructor (a string, a container) must be a named local, not a lambda written inside
// the co_await: GCC 12 destroys such a temporary twice. Capturing `this`, references or numbers inline
// is fine.
#include <coroutine>
#include <cstdint>
#include <functional>
#include <utility>
#include <vector>

namespace eng {

class Component;
class GameObject;
class SequenceRunner;
using SequenceId = uint64_t;

// The coroutine type of a sequence. Calling a sequence function makes a suspended sequence; it runs
// only once it is given to startSequence or awaited by a running sequence.
class [[nodiscard]] Sequence {
public:
    struct promise_type;
    using Coroutine = std::coroutine_handle<promise_type>;

    struct promise_type {
        SequenceRunner* runner = nullptr;
        SequenceId id = 0;                     // the started (outermost) sequence this one runs for
        std::coroutine_handle<> continuation;  // the sequence awaiting this one, when nested

        Sequence get_return_object() { return Sequence(Coroutine::from_promise(*this)); }
        std::suspend_always initial_suspend() noexcept { return {}; }
        auto final_suspend() noexcept { return FinalAwaiter{}; }
        void return_void() noexcept {}
        void unhandled_exception() noexcept;  // logs the error; the sequence ends
    };
    Sequence() = default;
    Sequence(Sequence&& other) noexcept : handle_(std::exchange(other.handle_, {})) {}
    Sequence& operator=(Sequence&& other) noexcept {
        if (this != &other) {
            reset();
            handle_ = std::exchange(other.handle_, {});
        }
        return *this;
    }
    ~Sequence() { reset(); }

    bool empty() const { return !handle_; }

    // Awaiting a sequence runs it inside the awaiting one.
    auto operator co_await() && noexcept { return NestedAwaiter{handle_}; }

private:
    friend class SequenceRunner;
    explicit Sequence(Coroutine h) : handle_(h) {}
    void reset() {
        if (handle_) std::exchange(handle_, {}).destroy();
    }
    Coroutine release() { return std::exchange(handle_, {}); }

    struct FinalAwaiter {
        bool await_ready() noexcept { return false; }
        // An inner sequence hands control back to the one awaiting it; the outermost one stops here
        // and the runner destroys it.
        std::coroutine_handle<> await_suspend(Coroutine h) noexcept {
            if (auto next = h.promise().continuation) return next;
            return std::noop_coroutine();
        }
        void await_resume() noexcept {}
    };

    struct NestedAwaiter {
        Coroutine inner;
        bool await_ready() noexcept { return !inner; }
        std::coroutine_handle<> await_suspend(Coroutine outer) noexcept {
            promise_type& p = inner.promise();
            p.runner = outer.promise().runner;
            p.id = outer.promise().id;
            p.continuation = outer;
            return inner;
        }
        void await_resume() noexcept {}
    };

    Coroutine handle_{};
};

enum class WaitKind : uint8_t { Seconds, RealSeconds, NextFrame, Until, FixedStep, EndOfFrame };

// What `co_await waitSeconds(...)` and the other waits hand to the runner.
struct Wait {
    WaitKind kind;
    float seconds = 0;
    bool await_ready() const noexcept { return false; }
    void await_suspend(Sequence::Coroutine h) const;
    void await_resume() const noexcept {}
};

struct WaitUntil {
    std::function<bool()> condition;
    bool await_ready() const noexcept { return false; }
    void await_suspend(Sequence::Coroutine h) const;
    void await_resume() const noexcept {}
};

// A negative time waits one frame, an infinite one for ever; a time that is not a number is logged and
// waits one frame.
inline Wait waitSeconds(float seconds) { return {WaitKind::Seconds, seconds}; }
inline Wait waitRealSeconds(float seconds) { return {WaitKind::RealSeconds, seconds}; }
inline Wait nextFrame() { return {WaitKind::NextFrame}; }
inline Wait waitFixedStep() { return {WaitKind::FixedStep}; }
inline Wait waitEndOfFrame() { return {WaitKind::EndOfFrame}; }
inline WaitUntil waitUntil(std::function<bool()> condition) { return {std::move(condition)}; }

// Runs the sequences of one world; the world drives the three resume passes from its frame loop.
class SequenceRunner {
public:
    SequenceRunner();
    ~SequenceRunner();
    SequenceRunner(const SequenceRunner&) = delete;
    SequenceRunner& operator=(const SequenceRunner&) = delete;

    // Refused with an error line (returning 0) for an empty sequence or an inactive or removed owner.
    SequenceId start(Component& owner, Sequence&& sequence);
    void stop(SequenceId id);
    void stopAll(const Component& owner);
    void stopForObject(const GameObject& root);  // the object and its children were deactivated
    bool isRunning(SequenceId id) const;
    void resumeFixed();       // after each physics step
    void resumeFrame();       // after the per-frame callbacks and scheduled calls
    void resumeEndOfFrame();  // after rendering
    void clear();

private:
    friend struct Wait;
    friend struct WaitUntil;

    struct Record {
        std::coroutine_handle<> root;
        const Component* owner = nullptr;  // its sequences stop before it goes, so the pointer stays valid
        uint32_t generation = 1;
        bool live = false;
        bool resuming = false;  // its code is on the stack: a stop is carried out once it suspends
        bool stopping = false;
    };
    struct Waiting {
        SequenceId id;
        std::coroutine_handle<> leaf;  // the (possibly nested) sequence that waits; empty once consumed
        WaitKind kind;
        uint64_t frame;   // frame count when the wait began
        double deadline;  // for the time waits
        const std::function<bool()>* condition;  // lives in the waiting coroutine frame
    };

    void addWait(const Sequence::promise_type& p, std::coroutine_handle<> leaf, WaitKind kind, float seconds,
               const std::function<bool()>* condition);
    Record* find(SequenceId id);
    const Record* find(SequenceId id) const;
    void resume(SequenceId id, std::coroutine_handle<> leaf);
    void release(Record& record);
    bool isDue(const Waiting& w) const;
    void runPass(std::vector<Waiting>& queue);

    std::vector<Record> records_;
    std::vector<uint32_t> freeRecords_;
    std::vector<Waiting> fixedQueue_, frameQueue_, endOfFrameQueue_;
};

}  // namespace eng
