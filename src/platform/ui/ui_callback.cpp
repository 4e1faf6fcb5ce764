/*
 * Runs callback entries in order: each resolves its target, picks its argument, and calls the
 * named method on the target's components that have it. An entry that cannot be resolved is
 * logged, and the rest still run.
 */
#include "platform/ui/ui_callback.h"

#include "platform/core/log.h"
#include "platform/scene/object.h"
#include "platform/scene/type_core.h"

namespace eng {
namespace {

Arg argumentOf(const UiCallback& call, const Arg& eventValue) {
    switch (call.argument) {
        case UiArgKind::None: return eventValue;
        case UiArgKind::Bool: return call.boolArgument;
        case UiArgKind::Int: return call.intArgument;
        case UiArgKind::Float: return call.floatArgument;
        case UiArgKind::String: return call.stringArgument;
        case UiArgKind::Object: return call.objectArgument;
    }
    // Reached only with a value outside the enum's list, since each listed kind returns above.
    return {};
}

}  // namespace

void invokeUiCallbacks(const std::vector<UiCallback>& calls, const Arg& eventValue) {
    for (const UiCallback& call : calls) {
        GameObject* target = call.target.get();
        if (!target) {
            log::warning("UI callback \"" + call.method + "\" has no target object; skipped");
            continue;
        }
        const Arg arg = argumentOf(call, eventValue);
        // Collected first: a called method may add components to the target.
        std::vector<std::pair<Ref<Component>, const MethodInfo*>> found;
        // Components already marked removed are passed over, so a target whose matching components
        // are all removed gets the warning below.
        for (const auto& c : target->components())
            if (const MethodInfo* m = c->removed() ? nullptr : c->type().findMethod(call.method))
                found.emplace_back(Ref<Component>(c.get()), m);
        if (found.empty())
            log::warning("UI callback: no component of \"" + target->name() + "\" has a method \"" + call.method + "\"");
        for (const auto& [component, method] : found)
            if (Component* c = component.get()) method->call(*c, arg);
    }
}

}  // namespace eng
