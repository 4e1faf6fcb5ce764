#pragma once
// Calls scheduled by method name on a component, with a delay and an optional repeat interval, in scaled
// game time. They keep running while the object is inactive and stop only when the component or its object
// is removed, or they are cancelled.
#include <string>
#include <string_view>
#include <vector>

#include "platform/scene/handle.h"

namespace eng {

class Component;

class Scheduler {
public:
    // repeatSeconds <= 0 schedules a single call.
    void schedule(Component& owner, std::string_view method, float delaySeconds, float repeatSeconds);
    void cancel(const Component& owner, std::string_view method);  // empty method: all of the owner's calls
    bool isScheduled(const Component& owner, std::string_view method) const;  // empty: any
    // Runs every call that is due (once per frame, after the per-frame callbacks).
    void runDue();
    void clear();

private:
    struct Entry {
        Handle owner;
        std::string method;
        double due;
        float repeat;
        uint64_t order;
        bool cancelled;
    };
    std::vector<Entry> entries_;
    std::vector<Entry> due_;
    uint64_t nextOrder_ = 0;
};

}  // namespace eng
