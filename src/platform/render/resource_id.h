#pragma once
// Process-wide serial numbers for render resources, so GPU caches never confuse a new resource with a
// removed one that happened to live at the same address.
#include <cstdint>

namespace eng::detail {
uint64_t nextResourceId();
}
