#pragma once
// The run-time description of a component type: its name, execution order, which callbacks it overrides,
// how to create it, and its declared settings and methods. Registration itself is in type_info.h.
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <typeinfo>
#include <vector>

#include "platform/scene/arg.h"
#include "platform/scene/component.h"

namespace eng {

struct FieldCodecOps;

// Which engine callbacks a type overrides; the world only calls what a type has.
enum CallbackBits : uint32_t {
    kCbUpdate = 1u << 0,
    kCbFixedUpdate = 1u << 1,
    kCbLateUpdate = 1u << 2,
    kCbAnimatorMove = 1u << 3,
    kCbAnimatorIK = 1u << 4,
};

struct FieldInfo {
    std::string name;
    void* (*address)(void* owner) = nullptr;  // owner: the Component* (as void*) or the record
    const FieldCodecOps* ops = nullptr;
};

struct MethodInfo {
    std::string name;
    void (*call)(Component& self, const Arg& arg) = nullptr;
};

struct TypeInfo {
    std::string name;
    const TypeInfo* base = nullptr;
    int executionOrder = 0;
    uint32_t callbacks = 0;
    bool registered = false;
    std::unique_ptr<Component> (*create)() = nullptr;
    std::vector<FieldInfo> fields;  // inherited fields first
    std::vector<MethodInfo> methods;

    const FieldInfo* findField(std::string_view fieldName) const;
    const MethodInfo* findMethod(std::string_view methodName) const;
    bool isA(const TypeInfo& other) const;
};

namespace registry {
const TypeInfo* findType(std::string_view name);
void add(TypeInfo& info);
// Execution order from project settings overrides the registered value.
void setExecutionOrder(std::string_view typeName, int order);
const std::vector<TypeInfo*>& allTypes();
}  // namespace registry

namespace detail {
template <class T>
constexpr uint32_t callbackMask();

template <class T>
std::unique_ptr<Component> createInstance() {
    if constexpr (std::is_abstract_v<T> || !std::is_default_constructible_v<T>) {
        return nullptr;
    } else {
        return std::make_unique<T>();
    }
}

}  // namespace detail

template <class T>
TypeInfo& typeInfoOf() {
    static TypeInfo info = [] {
        TypeInfo t;
        t.name = typeid(T).name();
        t.callbacks = detail::callbackMask<T>();
        t.create = &detail::createInstance<T>;
        return t;
    }();
    return info;
}

}  // namespace eng
