#pragma once
// Ref<T>: a handle to a scene object or component that reads as empty once its target is removed.
// Calling through an empty Ref logs an error line and lands on a harmless stand-in instead of crashing;
// code that expects a target to be missing tests `if (auto* p = ref.get())` first.
#include <cstddef>
#include <type_traits>
#include <typeinfo>

#include "platform/scene/handle.h"

namespace eng {

template <class T>
class Ref {
public:
    Ref() = default;
    Ref(std::nullptr_t) {}
    Ref(T* target) : handle_(target ? target->handle() : Handle{}) {}
    template <class U, class = std::enable_if_t<std::is_convertible_v<U*, T*> && !std::is_same_v<U, T>>>
    Ref(const Ref<U>& other) : Ref(other.get()) {}

    static Ref fromHandle(Handle h) {
        Ref r;
        r.handle_ = h;
        return r;
    }

    T* get() const {
        if (handle_.empty()) return nullptr;
        if constexpr (std::is_same_v<T, GameObject>) {
            return resolveObject(handle_);
        } else {
            return static_cast<T*>(resolveComponent(handle_));
        }
    }
    explicit operator bool() const { return get() != nullptr; }
    T* operator->() const { return &deref(); }
    T& operator*() const { return deref(); }

    Handle handle() const { return handle_; }
    void reset() { handle_ = {}; }

    bool operator==(const Ref& o) const { return get() == o.get(); }
    bool operator==(std::nullptr_t) const { return get() == nullptr; }
    bool operator==(const T* p) const { return get() == p; }

private:
    T& deref() const {
        if (T* p = get()) return *p;
        reportEmptyHandle(typeid(T).name());
        static_assert(!std::is_abstract_v<T>, "test abstract references with get() before use");
        static T standIn{};
        return standIn;
    }
    Handle handle_{};
};

}  // namespace eng
