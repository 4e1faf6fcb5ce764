#pragma once
// Component: behaviour attached to a scene object. The engine calls the overridden callbacks in the frame
// order described in docs/engine.md; a type's callbacks are found at registration, so an empty callback
// costs nothing.
#include <cstdint>
#include <string>
#include <string_view>

#include "platform/scene/arg.h"
#include "platform/scene/handle.h"
#include "platform/scene/ref.h"

namespace eng {

class GameObject;
class Transform;
class World;
struct TypeInfo;
struct Collision;  // filled in by the physics engine
class Collider;
class Sequence;
using SequenceId = uint64_t;

class Component {
public:
    Component() = default;
    virtual ~Component() = default;
    Component(const Component&) = delete;
    Component& operator=(const Component&) = delete;

    // --- Callbacks (override what the type needs) ---
    virtual void awake() {}      // creation: once, at the object's first activation
    virtual void onEnable() {}   // each time it becomes enabled and active in the hierarchy
    virtual void onDisable() {}  // each time it stops being so, and before removal
    virtual void start() {}      // once, before the component's first per-frame call
    virtual void update() {}     // per frame
    virtual void fixedUpdate() {}  // per physics step
    virtual void lateUpdate() {}   // per frame, after all per-frame work and the animation pass
    virtual void onDestroy() {}    // on removal (also of its object or scene)
    virtual void onValidate() {}   // after settings are loaded: clamp and check them here
    virtual void onAnimatorMove() {}         // animation pass: apply root motion
    virtual void onAnimatorIK(int /*layer*/) {}  // animation pass: set IK goals
    virtual void onCollisionEnter(const Collision&) {}
    virtual void onCollisionStay(const Collision&) {}
    virtual void onCollisionExit(const Collision&) {}
    virtual void onTriggerEnter(Collider&) {}
    virtual void onTriggerStay(Collider&) {}
    virtual void onTriggerExit(Collider&) {}
    virtual void onApplicationPause(bool /*paused*/) {}
    virtual void onApplicationQuit() {}

    // --- State ---
    bool enabled() const { return enabled_; }
    void setEnabled(bool enabled);
    bool isActiveAndEnabled() const;
    GameObject& gameObject() const;
    Transform& transform() const;
    const TypeInfo& type() const { return *type_; }
    Handle handle() const { return handle_; }
    bool removed() const { return removing_; }

    // --- Conveniences over the owning object ---
    template <class T>
    T* getComponent() const;
    std::string_view name() const;
    std::string_view tag() const;
    bool compareTag(std::string_view tag) const;

    // Calls a method registered by name on every component of this object ("SendMessage").
    void sendMessage(std::string_view method, const Arg& arg = {}) const;

    // --- Calls scheduled by method name (methods registered with the type) ---
    // They keep running while the object is inactive and stop when it is removed or they are cancelled.
    void invoke(std::string_view method, float delaySeconds);
    void invokeRepeating(std::string_view method, float delaySeconds, float repeatSeconds);
    void cancelInvoke();
    void cancelInvoke(std::string_view method);
    bool isInvoking() const;
    bool isInvoking(std::string_view method) const;

    // --- Timed sequences (coroutines returning Sequence, see platform/time/sequence.h) ---
    // The first segment runs at once, inside this call. Sequences keep running while the component is
    // disabled and stop when its object is deactivated or removed.
    SequenceId startSequence(Sequence&& sequence);
    void stopSequence(SequenceId id);
    void stopAllSequences();

private:
    friend class World;
    friend class GameObject;
    GameObject* owner_ = nullptr;
    const TypeInfo* type_ = nullptr;
    Handle handle_{};
    uint64_t serial_ = 0;  // creation order, ties broken by it after execution order
    bool enabled_ = true;
    bool awoken_ = false;
    bool started_ = false;
    bool enabledCalled_ = false;  // onEnable delivered and not yet matched by onDisable
    bool removing_ = false;
};

namespace detail {
template <class T>
constexpr uint32_t callbackMask() {
    uint32_t m = 0;
    if constexpr (!std::is_same_v<decltype(&T::update), void (Component::*)()>) m |= 1u << 0;
    if constexpr (!std::is_same_v<decltype(&T::fixedUpdate), void (Component::*)()>) m |= 1u << 1;
    if constexpr (!std::is_same_v<decltype(&T::lateUpdate), void (Component::*)()>) m |= 1u << 2;
    if constexpr (!std::is_same_v<decltype(&T::onAnimatorMove), void (Component::*)()>) m |= 1u << 3;
    if constexpr (!std::is_same_v<decltype(&T::onAnimatorIK), void (Component::*)(int)>) m |= 1u << 4;
    return m;
}
}  // namespace detail

}  // namespace eng
