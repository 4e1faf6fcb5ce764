#pragma once
// While spawning a copy: which object or component of the copy stands for each one of the original, so
// references inside the copy point at the copy and references outside it stay as they were.
#include <cstdint>
#include <unordered_map>

#include "platform/scene/handle.h"

namespace eng {

struct RemapTable {
    void add(Handle from, Handle to, bool isComponent = false) { (isComponent ? components : objects)[key(from)] = to; }
    Handle mapObject(Handle h) const { return lookup(objects, h); }
    Handle mapComponent(Handle h) const { return lookup(components, h); }

private:
    static uint64_t key(Handle h) { return (static_cast<uint64_t>(h.index) << 32) | h.generation; }
    static Handle lookup(const std::unordered_map<uint64_t, Handle>& map, Handle h) {
        auto it = map.find(key(h));
        return it == map.end() ? h : it->second;
    }
    std::unordered_map<uint64_t, Handle> objects;
    std::unordered_map<uint64_t, Handle> components;
};

}  // namespace eng
