/*
 * Finds component types, fields and methods by name, and fits loosely typed arguments to method
 * parameters. Registered types sit in one process-wide list of pointers, which can be searched,
 * listed or given a new execution order. When a method is called by name, an argAs overload tries
 * the conversion; if it returns false the call is skipped and reportArgMismatch logs the argument
 * as describeArg words it.
 */
#include "platform/scene/type_info.h"

#include <algorithm>
#include <cstdio>

#include "platform/core/log.h"

namespace eng {

// The result points into the fields vector, so registering the type again, which clears that
// vector, leaves it dangling.
const FieldInfo* TypeInfo::findField(std::string_view fieldName) const {
    for (const auto& f : fields)
        if (f.name == fieldName) return &f;
    return nullptr;
}

const MethodInfo* TypeInfo::findMethod(std::string_view methodName) const {
    // Searched from the back so a type's own registration wins over an inherited one of the same name.
    for (auto it = methods.rbegin(); it != methods.rend(); ++it)
        if (it->name == methodName) return &*it;
    return nullptr;
}

// True for the type itself. Types are compared by address, which works because typeInfoOf keeps
// one TypeInfo per type.
bool TypeInfo::isA(const TypeInfo& other) const {
    for (const TypeInfo* t = this; t; t = t->base)
        if (t == &other) return true;
    return false;
}

namespace registry {
namespace {
std::vector<TypeInfo*>& types() {
    // Built on first use, so adding a type does not depend on the order in which file-level
    // statics are set up.
    static std::vector<TypeInfo*> list;
    return list;
}
}  // namespace

void add(TypeInfo& info) {
    auto& list = types();
    // Registering a type again reuses its TypeInfo, so the address check prevents a second entry.
    if (std::find(list.begin(), list.end(), &info) == list.end()) list.push_back(&info);
}

const TypeInfo* findType(std::string_view name) {
    for (const TypeInfo* t : types())
        if (t->name == name) return t;
    return nullptr;
}

void setExecutionOrder(std::string_view typeName, int order) {
    for (TypeInfo* t : types())
        if (t->name == typeName) {
            // A world reads this value when it sorts, so a callback list already in order stays as
            // it is until a new component marks it dirty.
            t->executionOrder = order;
            return;
        }
    log::warning("Execution order names an unknown type: " + std::string(typeName));
}

const std::vector<TypeInfo*>& allTypes() { return types(); }
}  // namespace registry

std::string describeArg(const Arg& arg) {
    struct Describe {
        std::string operator()(std::monostate) const { return "nothing"; }
        std::string operator()(bool b) const { return b ? "true" : "false"; }
        std::string operator()(int i) const { return std::to_string(i); }
        std::string operator()(float f) const {
            char buf[32];
            std::snprintf(buf, sizeof buf, "%g", static_cast<double>(f));
            return buf;
        }
        std::string operator()(const std::string& s) const { return "\"" + s + "\""; }
        std::string operator()(const Ref<GameObject>&) const { return "an object"; }
    };
    return std::visit(Describe{}, arg);
}

namespace detail {
void reportArgMismatch(const Component& self, const char* expected, const Arg& arg) {
    log::error("Call on " + self.type().name + " expects a " + expected + " argument but got " + describeArg(arg) +
               "; skipped");
}
bool argAs(const Arg& arg, bool& out) {
    if (auto* b = std::get_if<bool>(&arg)) return out = *b, true;
    if (auto* i = std::get_if<int>(&arg)) return out = *i != 0, true;
    return false;
}
bool argAs(const Arg& arg, int& out) {
    if (auto* i = std::get_if<int>(&arg)) return out = *i, true;
    if (auto* b = std::get_if<bool>(&arg)) return out = *b ? 1 : 0, true;
    // The fraction is cut off towards zero: 2.9 becomes 2 and -2.9 becomes -2.
    if (auto* f = std::get_if<float>(&arg)) return out = static_cast<int>(*f), true;
    return false;
}
bool argAs(const Arg& arg, float& out) {
    if (auto* f = std::get_if<float>(&arg)) return out = *f, true;
    if (auto* i = std::get_if<int>(&arg)) return out = static_cast<float>(*i), true;
    return false;
}
bool argAs(const Arg& arg, std::string& out) {
    if (auto* s = std::get_if<std::string>(&arg)) return out = *s, true;
    return false;
}
bool argAs(const Arg& arg, Ref<GameObject>& out) {
    if (auto* r = std::get_if<Ref<GameObject>>(&arg)) return out = *r, true;
    // A call without an argument is accepted here and passes an empty reference.
    if (std::holds_alternative<std::monostate>(arg)) return out = {}, true;
    return false;
}
}  // namespace detail

}  // namespace eng
