#pragma once
// Named timers for the performance overlay:
//
//   void TrafficManager::update() {
//       PROFILE_SCOPE("Traffic");
//       ...
//   }
//
// Each scope adds its time (steady clock, nested scopes included in their parents) and one call to its
// name's total for the frame; profiler::endFrame() publishes the totals as frameResults() and starts
// over. Names are told apart by pointer, so pass string literals. While the profiler is off a scope
// costs one flag test.
#include <chrono>
#include <cstdint>
#include <vector>

namespace eng {

namespace profiler {

struct ScopeResult {
    const char* name;
    double milliseconds;  // total over the frame
    uint32_t calls;
};

namespace detail {
inline bool enabled = false;
void add(const char* name, std::chrono::steady_clock::duration elapsed);
}  // namespace detail

inline bool enabled() { return detail::enabled; }
void setEnabled(bool on);
// Closes the frame: its totals, in order of each name's first use, replace frameResults().
void endFrame();
const std::vector<ScopeResult>& frameResults();
// Forgets every name and result.
void reset();

}  // namespace profiler

class ProfileScope {
public:
    explicit ProfileScope(const char* name) : name_(profiler::enabled() ? name : nullptr) {
        if (name_) start_ = std::chrono::steady_clock::now();
    }
    ~ProfileScope() {
        if (name_) profiler::detail::add(name_, std::chrono::steady_clock::now() - start_);
    }
    ProfileScope(const ProfileScope&) = delete;
    ProfileScope& operator=(const ProfileScope&) = delete;

private:
    const char* name_;
    std::chrono::steady_clock::time_point start_{};
};

}  // namespace eng

#define METRO_PROFILE_JOIN2(a, b) a##b
#define METRO_PROFILE_JOIN(a, b) METRO_PROFILE_JOIN2(a, b)
#define PROFILE_SCOPE(name) ::eng::ProfileScope METRO_PROFILE_JOIN(profileScope_, __LINE__)(name)
