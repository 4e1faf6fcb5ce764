// Multicast events: changes to the subscriber list from inside callbacks, and owners that go away.
#include <gtest/gtest.h>

#include <utility>
#include <vector>

#include "platform/core/event.h"
#include "platform/scene/type_info.h"
#include "platform/scene/world.h"

namespace {

// Who was called, with what.
using Calls = std::vector<std::pair<char, int>>;

TEST(Event, CallbacksMaySubscribeAndUnsubscribeDuringDispatch) {
    eng::Event<int> event;
    Calls calls;
    eng::EventToken b = 0, c = 0;
    bool added = false;
    event.subscribe([&](int v) {
        calls.emplace_back('a', v);
        if (!std::exchange(added, true)) event.subscribe([&](int w) { calls.emplace_back('d', w); });
        event.unsubscribe(c);
    });
    b = event.subscribe([&](int v) {
        calls.emplace_back('b', v);
        event.unsubscribe(b);  // itself
    });
    c = event.subscribe([&](int v) { calls.emplace_back('c', v); });
    EXPECT_NE(b, c);

    event.invoke(1);  // d was added during this dispatch, c removed before its turn
    EXPECT_EQ(calls, (Calls{{'a', 1}, {'b', 1}}));
    calls.clear();
    event.invoke(2);
    EXPECT_EQ(calls, (Calls{{'a', 2}, {'d', 2}}));
}

TEST(Event, UnsubscribedOrClearedSubscribersAreNotCalled) {
    eng::Event<> event;
    int calls = 0;
    const eng::EventToken token = event.subscribe([&] { ++calls; });
    EXPECT_TRUE(event.hasSubscribers());
    event.unsubscribe(token);
    event.unsubscribe(token);  // twice is harmless
    EXPECT_FALSE(event.hasSubscribers());
    event.subscribe([&] { ++calls; });
    event.clear();
    event.invoke();
    EXPECT_EQ(calls, 0);
    EXPECT_EQ(event.subscribe(nullptr), 0u);  // an empty callback is not a subscription
}

struct Listener : eng::Component {};

TEST(Event, SubscriberWhoseOwnerIsRemovedIsDropped) {
    eng::registerType<Listener>("Listener");
    eng::World world;
    auto* listener = world.createObject("Listener").addComponent<Listener>();
    auto& other = world.createObject("Other");
    eng::Event<const int&> event;
    Calls calls;
    event.subscribe(*listener, [&](const int& v) { calls.emplace_back('c', v); });  // owned by a component
    event.subscribe(other, [&](const int& v) { calls.emplace_back('o', v); });      // by an object
    event.subscribe([&](const int& v) { calls.emplace_back('f', v); });             // free

    event.invoke(1);
    world.destroy(*listener);  // counts from the call, before the removal at the end of the frame
    event.invoke(2);
    world.destroy(other);
    world.tick(1.0 / 60.0);
    event.invoke(3);
    EXPECT_EQ(calls, (Calls{{'c', 1}, {'o', 1}, {'f', 1}, {'o', 2}, {'f', 2}, {'f', 3}}));
}

TEST(Event, HasSubscribersIgnoresRemovedOwners) {
    eng::registerType<Listener>("Listener");
    eng::World world;
    auto* listener = world.createObject("Listener").addComponent<Listener>();
    eng::Event<> event;
    event.subscribe(*listener, [] {});
    EXPECT_TRUE(event.hasSubscribers());
    world.destroy(listener->gameObject());
    EXPECT_FALSE(event.hasSubscribers());
}

}  // namespace
