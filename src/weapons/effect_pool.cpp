/*
 * Shows an effect by finding the pool for its template, taking a copy from it, placing it and
 * switching it on. findEffectPool tries a small table of remembered pools before walking the
 * scene, and showEffect falls back to a new timed copy when neither yields one. The table is
 * shared by all worlds.
 */
#include "weapons/effect_pool.h"

#include <array>
#include <cstddef>

#include "platform/core/log.h"
#include "platform/scene/object.h"
#include "platform/scene/transform.h"
#include "platform/scene/world.h"
#include "sniper/object_deactivator.h"
#include "sniper/object_pooler.h"

namespace game {
namespace {

// Pools found so far. A fixed table, so remembering a pool never allocates; an entry is trusted only
// while it still resolves to a pool of that effect in that world (handles of another world, or of a
// removed pool, fail the check and are searched again).
std::array<eng::Ref<ObjectPooler>, 32> knownPools;
// Wraps from 31 to 0, so once the table is full a newly found pool replaces the oldest entry.
std::size_t nextKnownSlot = 0;

// The null test comes first because both callers may pass null, from an emptied handle or a failed
// cast. Effects match by address, so an identical-looking template is still a different effect.
bool poolsEffect(const ObjectPooler* pool, const eng::World& world, const eng::GameObject& effect) {
    return pool != nullptr && !pool->removed() && pool->gameObject().world() == &world &&
           pool->m_pooledObject.get() == &effect && pool->isActiveAndEnabled();
}

ObjectPooler* searchScene(const eng::World& world, const eng::GameObject& effect) {
    for (const auto& object : world.objects()) {
        if (object->removed() || !object->activeInHierarchy()) continue;
        for (const auto& component : object->components()) {
            auto* pool = dynamic_cast<ObjectPooler*>(component.get());
            if (poolsEffect(pool, world, effect)) return pool;
        }
    }
    return nullptr;
}

}  // namespace

ObjectPooler* findEffectPool(eng::World& world, const eng::GameObject& effect) {
    for (const eng::Ref<ObjectPooler>& known : knownPools) {
        ObjectPooler* pool = known.get();
        if (poolsEffect(pool, world, effect)) return pool;
    }
    // A miss is not remembered, so an effect without a pool is searched for again on each call.
    ObjectPooler* found = searchScene(world, effect);
    if (found) {
        knownPools[nextKnownSlot] = found;
        nextKnownSlot = (nextKnownSlot + 1) % knownPools.size();
    }
    return found;
}

eng::GameObject* showEffect(eng::World& world, const eng::GameObject& effect, const EffectPlacement& placement) {
    ObjectPooler* pool = findEffectPool(world, effect);
    if (!pool) {
        eng::log::warning("No effect pool for \"" + effect.name() + "\" in the scene; spawning a copy");
        eng::GameObject& copy = world.instantiate(effect, placement.position, placement.rotation, placement.parent);
        world.destroy(copy, placement.seconds);
        return &copy;
    }
    eng::GameObject* copy = pool->GetPooledObject();
    if (!copy) return nullptr;
    copy->transform().setParent(placement.parent);
    // Set after parenting, so the placement's pose is the final one.
    copy->transform().setPositionAndRotation(placement.position, placement.rotation);
    if (ObjectDeactivator* hide = copy->getComponent<ObjectDeactivator>()) {
        hide->m_time = placement.seconds;
    } else {
        eng::log::warning("Pooled effect \"" + effect.name() + "\" has no ObjectDeactivator; it is removed after its time");
        world.destroy(*copy, placement.seconds);
    }
    // Done last, so the copy appears with its parent, pose and time already set.
    copy->setActive(true);
    return copy;
}

}  // namespace game
