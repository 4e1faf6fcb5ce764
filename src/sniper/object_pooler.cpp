/*
 * start fills the list with inactive copies, and GetPooledObject scans it from the front for one
 * that is free. Being inactive in the hierarchy is the only mark of a free copy, so a caller must
 * activate what it gets: two calls without that return the same object.
 */
#include "sniper/object_pooler.h"

#include "platform/core/log.h"
#include "platform/scene/world.h"

namespace game {

void ObjectPooler::start() {
    if (m_pooledObject.get() == nullptr) {
        eng::log::error("Object pooler \"" + gameObject().name() + "\" has no object to pool");
        return;
    }
    // A negative amount cast to size_t would ask for a huge reservation, so it counts as zero.
    m_pooledObjects.reserve(static_cast<std::size_t>(m_pooledAmount > 0 ? m_pooledAmount : 0));
    for (int i = 0; i < m_pooledAmount; ++i) m_pooledObjects.emplace_back(makeCopy());
}

eng::GameObject* ObjectPooler::makeCopy() {
    eng::GameObject* original = m_pooledObject.get();
    if (original == nullptr) return nullptr;
    eng::GameObject& copy = gameObject().world()->instantiate(*original);
    copy.setActive(false);
    copy.setFlags(static_cast<uint32_t>(m_hideFlags));
    return &copy;
}

eng::GameObject* ObjectPooler::GetPooledObject() {
    for (eng::Ref<eng::GameObject>& entry : m_pooledObjects) {
        eng::GameObject* object = entry.get();
        // The new copy takes over the dead entry's slot, so the list doesn't grow; the result is
        // null if the template is gone.
        if (object == nullptr || object->removed()) {
            entry = makeCopy();
            return entry.get();
        }
        if (!object->activeInHierarchy()) return object;
    }
    if (m_willGrow) {
        eng::GameObject* copy = makeCopy();
        if (copy != nullptr) m_pooledObjects.emplace_back(copy);
        return copy;
    }
    eng::log::warning("Object pool \"" + gameObject().name() + "\" is used up and may not grow, effect skipped");
    return nullptr;
}

}  // namespace game
