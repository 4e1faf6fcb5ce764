#pragma once
// Multicast events, usually static members of the class that raises them:
//
//   struct EventRelay { static inline eng::Event<Gamestate, eng::Component*> OnEventAction; };
//   token_ = EventRelay::OnEventAction.subscribe(*this, [this](Gamestate s, eng::Component* from) { ... });
//   EventRelay::OnEventAction.invoke(Gamestate::LevelCompleted, this);
//
// A subscriber tied to an owner (a component or object) is dropped once its owner is removed, so a
// removed listener is never called. Subscribing and unsubscribing inside a callback is safe: a subscriber
// added during a dispatch is first called by the next one; one removed during a dispatch is not called
// again, not even later in the same dispatch.
#include <algorithm>
#include <cstdint>
#include <functional>
#include <utility>
#include <vector>

#include "platform/scene/handle.h"

namespace eng {

class Component;
class GameObject;

namespace detail {
struct EventOwner {
    Handle handle;  // empty: not tied to an owner
    bool isObject = false;
};
EventOwner eventOwnerOf(const Component& owner);
EventOwner eventOwnerOf(const GameObject& owner);
bool ownerAlive(const EventOwner& owner);
}  // namespace detail

using EventToken = uint64_t;  // 0 is never a subscription

template <class... Args>
class Event {
public:
    using Callback = std::function<void(Args...)>;

    Event() = default;
    Event(const Event&) = delete;
    Event& operator=(const Event&) = delete;

    EventToken subscribe(Callback callback) { return add({}, std::move(callback)); }
    EventToken subscribe(const Component& owner, Callback callback) {
        return add(detail::eventOwnerOf(owner), std::move(callback));
    }
    EventToken subscribe(const GameObject& owner, Callback callback) {
        return add(detail::eventOwnerOf(owner), std::move(callback));
    }

    void unsubscribe(EventToken token) {
        std::erase_if(added_, [token](const Subscriber& s) { return s.token == token; });
        for (Subscriber& s : subscribers_)
            if (s.token == token) s.token = 0;
        compact();
    }

    void clear() {
        added_.clear();
        for (Subscriber& s : subscribers_) s.token = 0;
        compact();
    }

    bool hasSubscribers() const {
        auto live = [](const Subscriber& s) { return s.token != 0 && detail::ownerAlive(s.owner); };
        return std::any_of(subscribers_.begin(), subscribers_.end(), live) ||
               std::any_of(added_.begin(), added_.end(), live);
    }

    void invoke(Args... args) {
        DispatchGuard guard(*this);
        // The list does not grow or shrink while callbacks run (additions wait in added_, removals only
        // clear the token), so the callback being called is never moved.
        for (Subscriber& s : subscribers_) {
            if (s.token == 0) continue;
            if (!detail::ownerAlive(s.owner)) {
                s.token = 0;
                continue;
            }
            s.callback(args...);
        }
    }

private:
    struct Subscriber {
        EventToken token;
        detail::EventOwner owner;
        Callback callback;
    };
    struct DispatchGuard {
        explicit DispatchGuard(Event& e) : event(e) { ++event.dispatching_; }
        ~DispatchGuard() {
            --event.dispatching_;
            event.compact();
        }
        Event& event;
    };

    EventToken add(detail::EventOwner owner, Callback callback) {
        if (!callback) return 0;
        const EventToken token = nextToken_++;
        (dispatching_ ? added_ : subscribers_).push_back({token, owner, std::move(callback)});
        return token;
    }

    // Drops removed subscribers and takes in the ones added during dispatch, once no dispatch runs.
    void compact() {
        if (dispatching_) return;
        std::erase_if(subscribers_, [](const Subscriber& s) { return s.token == 0; });
        for (Subscriber& s : added_) subscribers_.push_back(std::move(s));
        added_.clear();
    }

    std::vector<Subscriber> subscribers_;
    std::vector<Subscriber> added_;
    EventToken nextToken_ = 1;
    int dispatching_ = 0;
};

}  // namespace eng
