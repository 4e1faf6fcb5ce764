/*
 * Adds up scope times per name in one table and, at the end of the frame, copies the entries that
 * ran into a separate result list. Nothing here locks, so scopes, endFrame and readers must share
 * one thread.
 */
#include "platform/core/profiler.h"

namespace eng::profiler {

namespace {
struct Total {
    const char* name;
    std::chrono::steady_clock::duration elapsed;
    uint32_t calls;
};
// Names stay in the table from their first use on, so a steady frame allocates nothing.
std::vector<Total> totals;
std::vector<ScopeResult> results;
}  // namespace

void detail::add(const char* name, std::chrono::steady_clock::duration elapsed) {
    for (Total& t : totals)
        if (t.name == name) {
            t.elapsed += elapsed;
            ++t.calls;
            return;
        }
    totals.push_back({name, elapsed, 1});
}

void setEnabled(bool on) { detail::enabled = on; }

void endFrame() {
    results.clear();
    for (Total& t : totals) {
        // Names that did not run this frame are left out of the results but keep their slot.
        if (t.calls == 0) continue;
        results.push_back({t.name, std::chrono::duration<double, std::milli>(t.elapsed).count(), t.calls});
        t.elapsed = {};
        t.calls = 0;
    }
}

const std::vector<ScopeResult>& frameResults() { return results; }

void reset() {
    totals.clear();
    results.clear();
}

}  // namespace eng::profiler
