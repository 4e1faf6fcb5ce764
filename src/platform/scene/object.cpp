/*
 * Keeps an object's active state, layer and components consistent, and tells the world about
 * changes. The effective active state is cached per object and pushed down the transform tree, so
 * reading it needs no walk up the parents. Adding components goes through the world, so a detached
 * object cannot get any.
 */
#include "platform/scene/object.h"

#include <string>

#include "platform/core/log.h"
#include "platform/scene/type_info.h"
#include "platform/scene/world.h"

namespace eng {

GameObject::GameObject() : transform_(*this) {}
GameObject::~GameObject() = default;

void GameObject::setLayer(int layer) {
    if (layer < 0 || layer > 31) {
        log::warning("Layer must be between 0 and 31; " + name_ + " keeps layer " + std::to_string(layer_));
        return;
    }
    layer_ = layer;
    transform_.markDirty();  // mirrors of the object (physics) re-read it
}

// An object being removed reads as inactive at once, although its cached flag is unchanged.
bool GameObject::activeInHierarchy() const { return activeInHierarchy_ && !removing_; }

void GameObject::updateActiveInHierarchy(bool parentActive) {
    activeInHierarchy_ = parentActive && activeSelf_;
    for (Transform* child : transform_.children()) child->gameObject().updateActiveInHierarchy(activeInHierarchy_);
}

void GameObject::setActive(bool active) {
    if (activeSelf_ == active) return;
    activeSelf_ = active;
    const bool parentActive = !transform_.parent() || transform_.parent()->gameObject().activeInHierarchy_;
    const bool before = activeInHierarchy_;
    updateActiveInHierarchy(parentActive);
    // The world hears only about a change in effective state, and only for this object, not each
    // child. Switching on a child of an inactive parent changes activeSelf_ alone and sends
    // nothing.
    if (before != activeInHierarchy_ && world_ && !removing_) world_->onActiveChanged(*this);
}

Component* GameObject::addComponent(const TypeInfo& type) {
    if (!world_) {
        log::error("Cannot add " + type.name + " to an object outside the world");
        return nullptr;
    }
    if (removing_) {
        log::warning("Cannot add " + type.name + " to " + name_ + ": the object is being removed");
        return nullptr;
    }
    Component* c = world_->addComponentForLoad(*this, type);
    if (c) world_->onComponentAdded(*c);
    return c;
}

Component* GameObject::getComponent(const TypeInfo& type) const {
    for (const auto& c : components_)
        if (!c->removing_ && c->type().isA(type)) return c.get();
    return nullptr;
}

void GameObject::sendMessage(std::string_view method, const Arg& arg) const {
    // Copy the list first: a receiver may add or remove components.
    std::vector<Handle> receivers;
    receivers.reserve(components_.size());
    for (const auto& c : components_) receivers.push_back(c->handle());
    for (Handle h : receivers) {
        // An earlier receiver may have removed this component, so its handle is resolved afresh.
        // Components added during the loop are not in the copied list and miss this message.
        Component* c = world_ ? world_->resolveComponent(h) : nullptr;
        if (!c || c->removing_) continue;
        if (const MethodInfo* m = c->type().findMethod(method)) m->call(*c, arg);
    }
}

}  // namespace eng
