#pragma once
// Generational handles: a handle to a removed object or component reads as empty.
#include <cstdint>

namespace eng {

struct Handle {
    uint32_t index = 0;
    uint32_t generation = 0;  // 0 means "no object"
    constexpr bool empty() const { return generation == 0; }
    friend constexpr bool operator==(Handle, Handle) = default;
};

class GameObject;
class Component;

// Resolves handles against the current world; defined in world.cpp.
GameObject* resolveObject(Handle h);
Component* resolveComponent(Handle h);
// Logs the error line for a call through an empty handle.
void reportEmptyHandle(const char* typeName);

}  // namespace eng
