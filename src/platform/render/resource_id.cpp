/*
 * Hands out rising ids from an atomic counter, starting at 1.
 */
#include "platform/render/resource_id.h"

#include <atomic>

namespace eng::detail {
uint64_t nextResourceId() {
    static std::atomic<uint64_t> next{1};
    return next++;
}
}  // namespace eng::detail
