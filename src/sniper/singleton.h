#pragma once
// A scene component of which one copy may exist: the first one to wake up registers itself, a later
// copy writes the type's error line and removes its object. `instance()` finds the scene's copy when
// none has registered yet (it may not have woken up) and gives nothing once the game is quitting.
#include "platform/core/log.h"
#include "platform/scene/component.h"
#include "platform/scene/object.h"
#include "platform/scene/ref.h"
#include "platform/scene/world.h"

namespace game {

// T names its error line as `static constexpr const char* kSingletonExistsError`.
template <class T>
class Singleton : public eng::Component {
public:
    static T* instance() {
        if (m_exiting) return nullptr;
        if (T* registered = m_instance.get()) return registered;
        if (eng::World* world = eng::World::current()) m_instance = world->findObjectOfType<T>();
        return m_instance.get();
    }

    void awake() final {
        T* registered = m_instance.get();
        if (registered != nullptr && registered != this) {
            eng::log::error(T::kSingletonExistsError);
            gameObject().world()->destroy(gameObject());
            return;
        }
        m_instance = static_cast<T*>(this);
        singletonAwake();
    }
    void onDestroy() final {
        if (m_instance.handle() == handle()) m_instance.reset();
        singletonDestroy();
    }
    void onApplicationQuit() override { m_exiting = true; }

protected:
    // The creation logic of the registered copy; a removed second copy never gets here.
    virtual void singletonAwake() {}
    virtual void singletonDestroy() {}

private:
    static inline eng::Ref<T> m_instance;  // reads empty once the registered copy is removed
    static inline bool m_exiting = false;
};

}  // namespace game
