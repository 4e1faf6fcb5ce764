/*
 * Declares the object that owns its components and embeds its transform, with typed searches on
 * the object, below it and above it. The searches skip components being removed and follow the
 * links between transforms to reach other objects. World, Component and Transform are friends
 * because they share the private state.
 */
#pragma once
// GameObject: a named, tagged object of a scene with a transform and components.
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/scene/component.h"
#include "platform/scene/handle.h"
#include "platform/scene/transform.h"
#include "platform/scene/type_core.h"

namespace eng {


// Flags for helper objects made at run time.
enum ObjectFlags : uint32_t {
    kHidden = 1u << 0,    // not shown in the inspector
    kDontSave = 1u << 1,  // never written out
};

// It cannot be copied: the embedded transform is built with a reference to its object, and the
// components have a single owner.
class GameObject {
public:
    GameObject();  // a detached object; the world makes real ones
    ~GameObject();
    GameObject(const GameObject&) = delete;
    GameObject& operator=(const GameObject&) = delete;

    const std::string& name() const { return name_; }
    void setName(std::string name) { name_ = std::move(name); }
    const std::string& tag() const { return tag_; }
    void setTag(std::string tag) { tag_ = std::move(tag); }
    bool compareTag(std::string_view tag) const { return tag_ == tag; }
    int layer() const { return layer_; }
    void setLayer(int layer);  // 0..31; other values are refused with a warning

    bool activeSelf() const { return activeSelf_; }
    bool activeInHierarchy() const;
    void setActive(bool active);

    uint32_t flags() const { return flags_; }
    void setFlags(uint32_t flags) { flags_ = flags; }
    bool keptAcrossLoads() const { return persistent_; }
    bool removed() const { return removing_; }

    Transform& transform() { return transform_; }
    const Transform& transform() const { return transform_; }
    Handle handle() const { return handle_; }
    World* world() const { return world_; }

    // --- Components ---
    template <class T>
    T* addComponent() {
        // The exact type info of T is passed on, and a null result for a detached or removed
        // object passes through the cast unchanged.
        return static_cast<T*>(addComponent(typeInfoOf<T>()));
    }
    Component* addComponent(const TypeInfo& type);
    template <class T>
    T* getComponent() const {
        // dynamic_cast lets T be a base class or an interface, even one without type info; the
        // overload taking a TypeInfo goes by registered types instead.
        for (const auto& c : components_)
            if (auto* t = dynamic_cast<T*>(c.get()); t && !c->removing_) return t;
        return nullptr;
    }
    template <class T>
    void getComponents(std::vector<T*>& out) const {
        // Matches are appended and `out` is not cleared, which getComponentsInChildren relies on
        // to collect a whole tree in one list.
        for (const auto& c : components_)
            if (auto* t = dynamic_cast<T*>(c.get()); t && !c->removing_) out.push_back(t);
    }
    template <class T>
    T* getComponentInChildren(bool includeInactive = false) const;
    template <class T>
    void getComponentsInChildren(std::vector<T*>& out, bool includeInactive = false) const;
    template <class T>
    T* getComponentInParent() const;
    Component* getComponent(const TypeInfo& type) const;
    // The raw list still holds components marked as removed, so callers have to test removed()
    // themselves.
    const std::vector<std::unique_ptr<Component>>& components() const { return components_; }

    // Calls a method registered by name on every component of this object that has it.
    void sendMessage(std::string_view method, const Arg& arg = {}) const;

private:
    friend class World;
    friend class Component;
    friend class Transform;
    void updateActiveInHierarchy(bool parentActive);

    std::string name_ = "GameObject";
    std::string tag_ = "Untagged";
    int layer_ = 0;
    // The object's own switch; activeInHierarchy_ below combines it with the parents' switches and
    // is refreshed by updateActiveInHierarchy.
    bool activeSelf_ = true;
    bool activeInHierarchy_ = true;
    bool persistent_ = false;
    bool removing_ = false;
    uint32_t flags_ = 0;
    uint64_t serial_ = 0;
    Handle handle_{};
    // Null for a detached object; addComponent and sendMessage test it before use.
    World* world_ = nullptr;
    // Declared before components_, so the components are destroyed first, while the transform
    // still exists.
    Transform transform_;
    std::vector<std::unique_ptr<Component>> components_;
};

// Depth first, starting with this object. Unless includeInactive is set, an inactive object ends
// the search of its whole branch.
template <class T>
T* GameObject::getComponentInChildren(bool includeInactive) const {
    if (!includeInactive && !activeInHierarchy()) return nullptr;
    if (T* t = getComponent<T>()) return t;
    for (Transform* c : transform_.children())
        if (T* t = c->gameObject().getComponentInChildren<T>(includeInactive)) return t;
    return nullptr;
}

template <class T>
void GameObject::getComponentsInChildren(std::vector<T*>& out, bool includeInactive) const {
    if (!includeInactive && !activeInHierarchy()) return;
    getComponents<T>(out);
    for (Transform* c : transform_.children()) c->gameObject().getComponentsInChildren<T>(out, includeInactive);
}

// Starts with this object itself and, unlike the searches downwards, does not look at the active
// state.
template <class T>
T* GameObject::getComponentInParent() const {
    for (const Transform* t = &transform_; t; t = t->parent())
        if (T* c = t->gameObject().getComponent<T>()) return c;
    return nullptr;
}

// Defined here because the body needs the complete GameObject, which component.h comes before.
template <class T>
T* Component::getComponent() const {
    return gameObject().getComponent<T>();
}

}  // namespace eng
