/*
 * Keeps calls to named component methods in a list and makes them once game time reaches their due
 * time. Each entry holds a handle to its owner, not a pointer, so the owner is looked up again
 * just before the call. Cancelling only sets a flag; the next pass that finds entries queued drops
 * the flagged ones.
 */
#include "platform/time/scheduler.h"

#include <algorithm>

#include "platform/core/log.h"
#include "platform/scene/object.h"
#include "platform/scene/type_info.h"
#include "platform/time/time.h"

namespace eng {

void Scheduler::schedule(Component& owner, std::string_view method, float delaySeconds, float repeatSeconds) {
    if (!owner.type().findMethod(method)) {
        log::error("No method named " + std::string(method) + " on " + owner.type().name + " to schedule");
        return;
    }
    // A negative or NaN delay becomes 0, which is due at the next pass.
    const float delay = delaySeconds > 0 ? delaySeconds : 0;
    entries_.push_back({owner.handle(), std::string(method), Time::time() + delay,
                        repeatSeconds > 0 ? repeatSeconds : 0, nextOrder_++, false});
}

void Scheduler::cancel(const Component& owner, std::string_view method) {
    for (Entry& e : entries_)
        if (e.owner == owner.handle() && (method.empty() || e.method == method)) e.cancelled = true;
    // During a pass the calls still to be made sit here, so one call can cancel a later one.
    for (Entry& e : due_)
        if (e.owner == owner.handle() && (method.empty() || e.method == method)) e.cancelled = true;
}

bool Scheduler::isScheduled(const Component& owner, std::string_view method) const {
    auto match = [&](const Entry& e) {
        return !e.cancelled && e.owner == owner.handle() && (method.empty() || e.method == method);
    };
    return std::any_of(entries_.begin(), entries_.end(), match) || std::any_of(due_.begin(), due_.end(), match);
}

void Scheduler::runDue() {
    if (entries_.empty()) return;
    const double now = Time::time();
    // Move the due calls out first: a call may schedule or cancel others.
    due_.clear();
    for (Entry& e : entries_)
        if (!e.cancelled && e.due <= now) due_.push_back(e), e.cancelled = true;
    // Equal due times run in the order they were queued.
    std::sort(due_.begin(), due_.end(), [](const Entry& a, const Entry& b) {
        return a.due != b.due ? a.due < b.due : a.order < b.order;
    });
    std::erase_if(entries_, [](const Entry& e) { return e.cancelled; });
    // The size is read again each round, so a call that clears the scheduler ends the pass.
    for (std::size_t i = 0; i < due_.size(); ++i) {
        Entry e = due_[i];
        if (e.cancelled) continue;
        Component* c = resolveComponent(e.owner);
        if (!c || c->removed()) continue;  // its object is gone: the call is dropped
        if (e.repeat > 0) {
            // Repeats are counted from the due time, so a repeating call does not drift.
            double next = e.due + e.repeat;
            // Due 1.0, repeat 0.5: at 1.2 the next is 1.5; at 1.7 it is 2.2, skipping missed
            // repeats.
            if (next <= now) next = now + e.repeat;
            // Queued before the call, so the method can cancel its own repeat.
            entries_.push_back({e.owner, e.method, next, e.repeat, nextOrder_++, false});
        }
        if (const MethodInfo* m = c->type().findMethod(e.method)) m->call(*c, {});
    }
    due_.clear();
}

void Scheduler::clear() {
    entries_.clear();
    due_.clear();
}

}  // namespace eng
