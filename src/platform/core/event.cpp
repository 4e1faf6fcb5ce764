#include "platform/core/event.h"

#include "platform/scene/object.h"

namespace eng::detail {

EventOwner eventOwnerOf(const Component& owner) { return {owner.handle(), false}; }
EventOwner eventOwnerOf(const GameObject& owner) { return {owner.handle(), true}; }

// An owner counts as gone from the moment its removal is asked for.
bool ownerAlive(const EventOwner& owner) {
    if (owner.handle.empty()) return true;
    if (owner.isObject) {
        const GameObject* o = resolveObject(owner.handle);
        return o && !o->removed();
    }
    const Component* c = resolveComponent(owner.handle);
    return c && !c->removed();
}

}  // namespace eng::detail
