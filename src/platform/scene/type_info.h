#pragma once
// Type registration: one registration per component type serves loading from data files, spawning copies,
// the inspector, the trace, calls and messages by name, UI callbacks and clip events.
//
//   registerType<Weapon>("Weapon")
//       .field<&Weapon::magazineSize>("magazineSize")
//       .method<&Weapon::Fire>("Fire")
//       .order(-50);
//
// Types are registered from an explicit list at start-up (static self-registration would be dropped by
// the linker from static libraries).
#include <cstdint>
#include <typeinfo>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "platform/scene/arg.h"
#include "platform/scene/codecs.h"
#include "platform/scene/component.h"
#include "platform/scene/type_core.h"

namespace eng {

class Component;

namespace detail {
template <class Owner, auto Member>
void* memberAddress(void* owner) {
    if constexpr (std::is_base_of_v<Component, Owner>) {
        return &(static_cast<Owner*>(static_cast<Component*>(owner))->*Member);
    } else {
        return &(static_cast<Owner*>(owner)->*Member);
    }
}

template <class M>
struct MemberTraits;
template <class C, class F>
struct MemberTraits<F C::*> {
    using Owner = C;
    using Field = F;
};

template <auto Member>
using FieldTypeOf = typename MemberTraits<decltype(Member)>::Field;

// Calls a method registered by name, converting the one argument to its parameter type.
void reportArgMismatch(const Component& self, const char* expected, const Arg& arg);
bool argAs(const Arg& arg, bool& out);
bool argAs(const Arg& arg, int& out);
bool argAs(const Arg& arg, float& out);
bool argAs(const Arg& arg, std::string& out);
bool argAs(const Arg& arg, Ref<GameObject>& out);

template <class F>
struct MethodSig;
template <class C, class R>
struct MethodSig<R (C::*)()> {
    static constexpr int arity = 0;
    using Param = void;
};
template <class C, class R>
struct MethodSig<R (C::*)() noexcept> : MethodSig<R (C::*)()> {};
template <class C, class R, class P>
struct MethodSig<R (C::*)(P)> {
    static constexpr int arity = 1;
    using Param = std::remove_cvref_t<P>;
};
template <class C, class R, class P>
struct MethodSig<R (C::*)(P) noexcept> : MethodSig<R (C::*)(P)> {};

template <class T, auto Method>
void callByName(Component& self, const Arg& arg) {
    using Sig = MethodSig<decltype(Method)>;
    T& target = static_cast<T&>(self);
    if constexpr (Sig::arity == 0) {
        (target.*Method)();
    } else {
        using Param = typename Sig::Param;
        if constexpr (std::is_same_v<Param, double>) {
            float v = 0;
            if (!argAs(arg, v)) return reportArgMismatch(self, "float", arg);
            (target.*Method)(static_cast<double>(v));
        } else if constexpr (std::is_enum_v<Param>) {
            int v = 0;
            if (!argAs(arg, v)) return reportArgMismatch(self, "int", arg);
            (target.*Method)(static_cast<Param>(v));
        } else if constexpr (std::is_same_v<Param, GameObject*>) {
            Ref<GameObject> v;
            if (!argAs(arg, v)) return reportArgMismatch(self, "object", arg);
            (target.*Method)(v.get());
        } else if constexpr (std::is_same_v<Param, std::string_view>) {
            std::string v;
            if (!argAs(arg, v)) return reportArgMismatch(self, "text", arg);
            (target.*Method)(std::string_view(v));
        } else {
            Param v{};
            if (!argAs(arg, v)) return reportArgMismatch(self, "matching", arg);
            (target.*Method)(v);
        }
    }
}
}  // namespace detail

template <class T>
class TypeBuilder {
public:
    explicit TypeBuilder(TypeInfo& info) : info_(info) {}

    template <auto Member>
    TypeBuilder& field(const char* name) {
        using Field = detail::FieldTypeOf<Member>;
        info_.fields.push_back({name, &detail::memberAddress<T, Member>, &codecOps<Field>()});
        return *this;
    }

    // Makes a method callable by name (scheduled calls, messages, UI callbacks, clip events). It takes
    // no argument or one bool, int, float, double, enum, text or object argument.
    template <auto Method>
    TypeBuilder& method(const char* name) {
        info_.methods.push_back({name, &detail::callByName<T, Method>});
        return *this;
    }

    // Inherits the fields and methods registered for a base type (register the base first).
    template <class B>
    TypeBuilder& base() {
        static_assert(std::is_base_of_v<B, T>);
        const TypeInfo& b = typeInfoOf<B>();
        info_.base = &b;
        info_.fields.insert(info_.fields.begin(), b.fields.begin(), b.fields.end());
        info_.methods.insert(info_.methods.begin(), b.methods.begin(), b.methods.end());
        return *this;
    }

    TypeBuilder& order(int executionOrder) {
        info_.executionOrder = executionOrder;
        return *this;
    }

private:
    TypeInfo& info_;
};

template <class T>
TypeBuilder<T> registerType(std::string name) {
    TypeInfo& info = typeInfoOf<T>();
    info.name = std::move(name);
    info.registered = true;
    info.fields.clear();
    info.methods.clear();
    registry::add(info);
    return TypeBuilder<T>(info);
}

}  // namespace eng
