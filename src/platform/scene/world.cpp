/*
 * Owns the objects of a scene and drives their components through creation, frame callbacks and
 * removal. Objects and components are reached by handles, an index plus a generation, which stop
 * resolving once the slot is released. Loading and copying build the objects first and run
 * callbacks afterwards, sorted by execution order and then serial. destroy() marks its target or
 * sets a due time; the memory goes in processRemovals() near the end of tick(). Within a frame,
 * starts come before fixed steps, then updates, scheduled calls, sequences, animation, late
 * updates and rendering.
 */
#include "platform/scene/world.h"

#include <algorithm>

#include "platform/core/debug_draw.h"
#include "platform/core/log.h"
#include "platform/core/profiler.h"
#include "platform/scene/remap.h"
#include "platform/time/scheduler.h"
#include "platform/time/sequence.h"
#include "platform/time/time.h"

namespace eng {

namespace {
// Handles carry no world, so resolveObject() and resolveComponent() look them up in this one and
// give null when there is none.
World* currentWorld = nullptr;

}  // namespace

GameObject* resolveObject(Handle h) { return currentWorld ? currentWorld->resolve(h) : nullptr; }
Component* resolveComponent(Handle h) { return currentWorld ? currentWorld->resolveComponent(h) : nullptr; }
void reportEmptyHandle(const char* typeName) {
    log::error(std::string("Call through a reference to a removed or missing object (") + typeName + "); skipped");
}

World::World() : scheduler_(std::make_unique<Scheduler>()), sequences_(std::make_unique<SequenceRunner>()) {
    // Worlds nest: the newest is current and its destructor brings back the one before, so they
    // must be destroyed in reverse order of creation.
    previous_ = currentWorld;
    currentWorld = this;
    resetClock();
}

World::~World() {
    // Runs while this world is still current, so handles used in disable and destroy callbacks
    // resolve against it.
    clear();
    currentWorld = previous_;
}

World* World::current() { return currentWorld; }

// --- Handles ----------------------------------------------------------------

Handle World::allocate(std::vector<Slot>& slots, std::vector<uint32_t>& freeList, void* ptr) {
    uint32_t index;
    if (!freeList.empty()) {
        index = freeList.back();
        freeList.pop_back();
    } else {
        index = static_cast<uint32_t>(slots.size());
        slots.push_back({});
    }
    slots[index].ptr = ptr;
    // Generations are unique across every world of the process, so a handle kept from an earlier world
    // (a static singleton reference, say) can never name an object of the current one.
    static uint32_t nextGeneration = 0;
    // Zero is skipped on wrap-around because released slots carry it. Example: slot 3 is handed
    // out with generation 7, released, then handed out again with generation 12; the old handle
    // {3, 7} no longer matches.
    if (++nextGeneration == 0) nextGeneration = 1;
    slots[index].generation = nextGeneration;
    return {index, slots[index].generation};
}

void World::release(std::vector<Slot>& slots, std::vector<uint32_t>& freeList, Handle h) {
    // A second release of the same handle stops here; otherwise the index would enter the free
    // list twice and two owners would share one slot.
    if (h.index >= slots.size() || slots[h.index].generation != h.generation) return;
    slots[h.index].ptr = nullptr;
    slots[h.index].generation = 0;  // matches no live handle until the slot is handed out again
    freeList.push_back(h.index);
}

GameObject* World::resolve(Handle h) const {
    if (h.index >= objectSlots_.size()) return nullptr;
    const Slot& s = objectSlots_[h.index];
    return s.generation == h.generation ? static_cast<GameObject*>(s.ptr) : nullptr;
}

Component* World::resolveComponent(Handle h) const {
    if (h.index >= componentSlots_.size()) return nullptr;
    const Slot& s = componentSlots_[h.index];
    return s.generation == h.generation ? static_cast<Component*>(s.ptr) : nullptr;
}

// --- Creation ---------------------------------------------------------------

GameObject& World::createObjectForLoad(std::string name, Transform* parent) {
    auto object = std::make_unique<GameObject>();
    GameObject& o = *object;
    o.name_ = std::move(name);
    o.world_ = this;
    o.serial_ = nextSerial_++;
    o.handle_ = allocate(objectSlots_, freeObjectSlots_, &o);
    objects_.push_back(std::move(object));
    // Keeps the local values instead of the world pose, so a new object starts at its parent's
    // pose.
    if (parent) o.transform_.setParent(parent, false);
    // Set directly, without callbacks, as the object has no components yet.
    o.activeInHierarchy_ = o.activeSelf_ && (!parent || parent->gameObject().activeInHierarchy_);
    return o;
}

GameObject& World::createObject(std::string name, Transform* parent) {
    return createObjectForLoad(std::move(name), parent);
}

// Needs type_ to be set. The lists hold handles, not pointers, so a removed component may stay in
// them until compaction. An addition marks its list for sorting before the next pass, and
// pendingStart_ takes the component whichever callbacks it has.
void World::registerComponent(Component& c) {
    c.serial_ = nextSerial_++;
    c.handle_ = allocate(componentSlots_, freeComponentSlots_, &c);
    const uint32_t cb = c.type_->callbacks;
    if (cb & kCbUpdate) updateList_.push_back(c.handle_), updateDirty_ = true;
    if (cb & kCbFixedUpdate) fixedList_.push_back(c.handle_), fixedDirty_ = true;
    if (cb & kCbLateUpdate) lateList_.push_back(c.handle_), lateDirty_ = true;
    pendingStart_.push_back(c.handle_);
}

// Attaches and registers the component without running its creation callbacks, so fields can be
// filled in before awake(). Returns null when type.create is unset or yields nothing, as
// createInstance does for abstract types and those without a default constructor.
Component* World::addComponentForLoad(GameObject& object, const TypeInfo& type) {
    if (!type.create) {
        log::error("Cannot add component " + type.name + ": the type cannot be created");
        return nullptr;
    }
    std::unique_ptr<Component> made = type.create();
    if (!made) {
        log::error("Cannot add component " + type.name + ": the type cannot be created");
        return nullptr;
    }
    Component& c = *made;
    c.owner_ = &object;
    c.type_ = &type;
    object.components_.push_back(std::move(made));
    registerComponent(c);
    return &c;
}

// A component added to a live object gets its creation and enable callbacks at once.
void World::onComponentAdded(Component& c) {
    // On an inactive object the callbacks wait until onActiveChanged() finds it active.
    if (!c.owner_->activeInHierarchy_ || c.owner_->removing_) return;
    std::vector<Component*> one{&c};
    runCreationAndEnable(one);
}

// Works in two passes, so awake() has run across the batch before the first onEnable() of the
// second pass. Lower execution orders go first: a type at -50 wakes before one at 0, and equal
// orders follow creation.
void World::runCreationAndEnable(std::vector<Component*>& components) {
    // Serials are unique, so this order is total and needs no stable sort (which allocates).
    std::sort(components.begin(), components.end(), [](const Component* a, const Component* b) {
        if (a->type().executionOrder != b->type().executionOrder)
            return a->type().executionOrder < b->type().executionOrder;
        return a->serial_ < b->serial_;
    });
    for (Component* c : components) {
        // Checked per component, not up front, since an earlier awake() may have removed or
        // deactivated this one. A disabled component on an active object is still woken.
        if (c->awoken_ || c->removing_ || !c->owner_->activeInHierarchy_) continue;
        // Set before the call, so a nested run started from inside awake() does not wake the
        // component twice.
        c->awoken_ = true;
        c->awake();
    }
    for (Component* c : components) {
        if (c->removing_ || !c->owner_->activeInHierarchy_) continue;
        if (c->enabled_) callEnable(*c);
    }
}

void World::collectSubtreeComponents(GameObject& root, std::vector<Component*>& out, bool onlyActive) const {
    // An inactive object has an inactive subtree, so the walk can stop here.
    if (onlyActive && !root.activeInHierarchy_) return;
    for (auto& c : root.components_) out.push_back(c.get());
    for (Transform* child : root.transform_.children())
        collectSubtreeComponents(child->gameObject(), out, onlyActive);
}

void World::activateLoaded(const std::vector<GameObject*>& roots) {
    std::vector<Component*> all;
    for (GameObject* r : roots) collectSubtreeComponents(*r, all, true);
    runCreationAndEnable(all);
}

void World::callEnable(Component& c) {
    // Together with callDisable() this flag makes onEnable() and onDisable() alternate. It flips
    // before the callback, so a nested change sees the new state.
    if (c.enabledCalled_) return;
    c.enabledCalled_ = true;
    c.onEnable();
}

void World::callDisable(Component& c) {
    if (!c.enabledCalled_) return;
    c.enabledCalled_ = false;
    c.onDisable();
}

void World::onEnabledChanged(Component& c) {
    // On an inactive object just the flag changes; onEnable() follows if the component is still
    // enabled when the object becomes active.
    if (c.removing_ || !c.owner_->activeInHierarchy_) return;
    if (c.enabled_) {
        if (!c.awoken_) {
            std::vector<Component*> one{&c};
            runCreationAndEnable(one);
        } else {
            callEnable(c);
        }
    } else {
        callDisable(c);
    }
}

// Called after an object's active flag changed and activeInHierarchy was recomputed for its subtree.
void World::onActiveChanged(GameObject& object) {
    // Pooled effects are shown and hidden every frame: the component list is reused, not allocated.
    if (activeChangeDepth_ == activeChangeLists_.size()) activeChangeLists_.emplace_back();
    // One list per nesting depth: a callback that toggles another object comes back here at depth
    // 1 while the list at depth 0 is still being walked.
    std::vector<Component*>& subtree = activeChangeLists_[activeChangeDepth_++];
    subtree.clear();
    // Inactive objects are included because after a deactivation the flags are already false, and
    // an active-only walk would find nothing to disable.
    collectSubtreeComponents(object, subtree, false);
    if (object.activeInHierarchy_) {
        runCreationAndEnable(subtree);
    } else {
        // The flag is read again for each component because an earlier onDisable() may have
        // reactivated its object.
        for (Component* c : subtree)
            if (!c->owner_->activeInHierarchy_) callDisable(*c);
        sequences_->stopForObject(object);
    }
    subtree.clear();
    --activeChangeDepth_;
}

// --- Spawning copies ----------------------------------------------------------

void World::copySubtree(const GameObject& src, Transform* parent, RemapTable& table, CopyPairs& pairs,
                        std::vector<GameObject*>& made) {
    GameObject& dst = createObjectForLoad(src.name(), parent);
    dst.setTag(src.tag());
    dst.setLayer(src.layer());
    dst.setFlags(src.flags());
    Transform& t = dst.transform();
    t.setLocalPosition(src.transform().localPosition());
    t.setLocalRotation(src.transform().localRotation());
    t.setLocalScale(src.transform().localScale());
    // Pairs the old handle with the new one, so copyForLoad() can turn references inside the
    // source subtree into references inside the copy.
    table.add(src.handle(), dst.handle());
    made.push_back(&dst);
    for (const auto& c : src.components()) {
        // A component waiting for removal is not copied, so references to it have no entry in the
        // table.
        if (c->removed()) continue;
        Component* copy = addComponentForLoad(dst, c->type());
        if (!copy) continue;
        copy->setEnabled(c->enabled());
        table.add(c->handle(), copy->handle(), true);
        pairs.emplace_back(c.get(), copy);
    }
    for (Transform* child : src.transform().children())
        copySubtree(child->gameObject(), &dst.transform(), table, pairs, made);
    // Copied without callbacks. copyForLoad() works out activeInHierarchy_ once the whole copy is
    // built and each object has its own flag.
    dst.activeSelf_ = src.activeSelf_;
}

GameObject& World::copyForLoad(const GameObject& original, Transform* parent, std::vector<Component*>* made) {
    RemapTable table;
    CopyPairs pairs;
    std::vector<GameObject*> objects;
    copySubtree(original, parent, table, pairs, objects);
    // Fields wait until the whole subtree exists, since one may refer to an object or component
    // copied later. A value is copied first and then remapped in place.
    for (auto& [src, dst] : pairs) {
        for (const FieldInfo& f : src->type().fields) {
            // Must be passed as a Component pointer: memberAddress() casts the void pointer back
            // to Component before it goes on to the owner type.
            void* to = f.address(dst);
            f.ops->copy(to, f.address(const_cast<Component*>(src)));
            f.ops->remap(to, table);
        }
        if (made) made->push_back(dst);
    }
    GameObject& root = *objects.front();
    root.updateActiveInHierarchy(!parent || parent->gameObject().activeInHierarchy_);
    return root;
}

GameObject& World::instantiate(const GameObject& original, Transform* parent) {
    std::vector<Component*> made;
    GameObject& root = copyForLoad(original, parent, &made);
    // Reaches the copied components on inactive objects too, and finishes before the first awake()
    // of the batch below.
    for (Component* c : made) c->onValidate();
    std::vector<Component*> all;
    collectSubtreeComponents(root, all, true);
    runCreationAndEnable(all);
    return root;
}

GameObject& World::instantiate(const GameObject& original, const Vec3& position, const Quat& rotation,
                               Transform* parent) {
    GameObject& copy = instantiate(original, parent);
    copy.transform().setPositionAndRotation(position, rotation);
    return copy;
}

// --- Removal ------------------------------------------------------------------

void World::markRemoving(GameObject& object) {
    // Flags the whole subtree at once, so frame passes and tag or name lookups skip it from now
    // on, although its handles still resolve until the slots are released.
    object.removing_ = true;
    for (auto& c : object.components_) c->removing_ = true;
    for (Transform* child : object.transform_.children()) markRemoving(child->gameObject());
}

void World::destroy(GameObject& object, float delaySeconds) {
    if (object.removing_) return;
    if (delaySeconds > 0) {
        // Stored by handle, so a target that has gone by the due time is simply passed over. A
        // delay of zero or less takes the path below and is carried out by the next
        // processRemovals().
        delayedRemovals_.push_back({object.handle_, {}, Time::time() + delaySeconds});
        return;
    }
    markRemoving(object);
    pendingRemoval_.push_back(&object);
    removalsPending_ = true;
}

void World::destroy(Component& component, float delaySeconds) {
    if (component.removing_) return;
    if (delaySeconds > 0) {
        delayedRemovals_.push_back({{}, component.handle_, Time::time() + delaySeconds});
        return;
    }
    component.removing_ = true;
    pendingComponentRemoval_.push_back(&component);
    removalsPending_ = true;
}

// Frees the component before returning, so the caller's reference is dead afterwards. onDisable()
// comes before onDestroy(), and onDestroy() is skipped for a component that was never woken.
void World::destroyNow(Component& component) {
    GameObject& owner = *component.owner_;
    component.removing_ = true;
    callDisable(component);
    if (component.awoken_) component.onDestroy();
    scheduler_->cancel(component, {});
    sequences_->stopAll(component);
    // The handle is read from the component, so it has to be released before the erase below frees
    // that memory.
    release(componentSlots_, freeComponentSlots_, component.handle_);
    auto& list = owner.components_;
    list.erase(std::remove_if(list.begin(), list.end(), [&](const auto& p) { return p.get() == &component; }),
               list.end());
    removalsPending_ = true;  // lists hold its stale handle until compaction
}

void World::keepAcrossLoads(GameObject& object) {
    if (object.transform_.parent()) {
        log::warning("Only root objects can be kept across scene loads: " + object.name_);
        return;
    }
    std::vector<GameObject*> stack{&object};
    while (!stack.empty()) {
        GameObject* o = stack.back();
        stack.pop_back();
        // unloadSceneObjects() tests this flag on roots. Marking descendants as well means that
        // one detached later, and so a root itself, is also kept. Children attached after this
        // call are not marked by it.
        o->persistent_ = true;
        for (Transform* c : o->transform_.children()) stack.push_back(&c->gameObject());
    }
}

void World::finalizeObject(GameObject& object) {
    // A separate loop, so the components of this object are disabled before the first of them gets
    // onDestroy().
    for (auto& c : object.components_) callDisable(*c);
    for (auto& c : object.components_) {
        if (c->awoken_) c->onDestroy();
        scheduler_->cancel(*c, {});
        sequences_->stopAll(*c);
    }
    forEachSystem([&object](EngineSystem& s) { s.onObjectRemoved(object); });
}

// Removes the given objects and their subtrees at once: disable and destroy callbacks first (children after
// their parents), then slots are freed and memory released.
void World::destroyObjectsNow(std::vector<GameObject*> doomed) {
    // The list must not hold an object together with one of its descendants, or the descendant
    // would get its destroy callbacks twice. processRemovals() filters such pairs, and the other
    // callers pass parentless objects.
    std::vector<GameObject*> order;
    for (GameObject* root : doomed) {
        std::vector<GameObject*> stack{root};
        while (!stack.empty()) {
            GameObject* o = stack.back();
            stack.pop_back();
            order.push_back(o);
            o->removing_ = true;
            for (auto& c : o->components_) c->removing_ = true;
            for (Transform* child : o->transform_.children()) stack.push_back(&child->gameObject());
        }
    }
    // Callbacks finish for the whole batch before its slots are released, so handles between
    // doomed objects still resolve inside them.
    for (GameObject* o : order) finalizeObject(*o);
    for (GameObject* root : doomed) root->transform_.detachFromParent();
    for (GameObject* o : order) {
        for (auto& c : o->components_) release(componentSlots_, freeComponentSlots_, c->handle_);
        release(objectSlots_, freeObjectSlots_, o->handle_);
        // Links are cut first because objects_ frees in its own order, where a parent may go
        // before its child.
        o->transform_.children_.clear();
        o->transform_.parent_ = nullptr;
    }
    // The handles released above no longer resolve, which singles out the doomed objects. The
    // survivors keep their order, which the lookups follow.
    std::erase_if(objects_, [this](const std::unique_ptr<GameObject>& o) { return resolve(o->handle_) != o.get(); });
    compactLists();
}

void World::processRemovals() {
    const double now = Time::time();
    for (std::size_t i = 0; i < delayedRemovals_.size();) {
        DelayedRemoval d = delayedRemovals_[i];
        if (d.dueTime > now) {
            ++i;
            continue;
        }
        // The index stays put after the erase because the next entry has moved into this place.
        // The destroy() calls below queue the target, and the loop further down removes it in this
        // same call.
        delayedRemovals_.erase(delayedRemovals_.begin() + static_cast<std::ptrdiff_t>(i));
        if (GameObject* o = resolve(d.object)) destroy(*o);
        if (Component* c = resolveComponent(d.component)) destroy(*c);
    }
    // Destroy callbacks may remove more objects; keep going until nothing is waiting.
    while (removalsPending_) {
        removalsPending_ = false;
        std::vector<Component*> comps;
        // Swapped out so that callbacks can queue more removals while this batch is worked
        // through; those set removalsPending_ again and get another pass.
        comps.swap(pendingComponentRemoval_);
        // A component whose owner is also going is left out here, since destroyObjectsNow()
        // handles it together with the owner.
        for (Component* c : comps)
            if (resolveComponent(c->handle_) == c && !c->owner_->removing_) destroyNow(*c);
        std::vector<GameObject*> objs;
        objs.swap(pendingRemoval_);
        std::vector<GameObject*> roots;
        for (GameObject* o : objs) {
            // A child whose ancestor is also going is removed with that ancestor.
            bool ancestorGoing = false;
            for (Transform* p = o->transform_.parent(); p; p = p->parent())
                for (GameObject* other : objs) ancestorGoing |= &p->gameObject() == other;
            // Example: if A and its child B are both waiting, B finds A among its ancestors and is
            // dropped, and the subtree walk from A then takes B along.
            if (!ancestorGoing) roots.push_back(o);
        }
        if (!roots.empty()) destroyObjectsNow(roots);
        else compactLists();
    }
}

// Drops handles that no longer resolve. The order of the rest is unchanged, so the lists need no
// new sort.
void World::compactLists() {
    auto dead = [this](Handle h) { return resolveComponent(h) == nullptr; };
    std::erase_if(updateList_, dead);
    std::erase_if(fixedList_, dead);
    std::erase_if(lateList_, dead);
    std::erase_if(pendingStart_, dead);
}

void World::unloadSceneObjects() {
    // Removals already asked for go first, so nothing waits on an object the unload frees.
    const auto delayed = std::move(delayedRemovals_);
    // Delayed entries are set aside during the unload, so processRemovals() does not act on those
    // that fall due now. Entries that callbacks add in the meantime survive, because the loop at
    // the end appends to them.
    delayedRemovals_.clear();
    processRemovals();
    std::vector<GameObject*> roots;
    for (auto& o : objects_)
        if (!o->persistent_ && !o->transform_.parent() && resolve(o->handle_)) roots.push_back(o.get());
    if (!roots.empty()) destroyObjectsNow(roots);
    // Delayed removals of objects kept across the load still happen.
    for (const DelayedRemoval& d : delayed)
        if (resolve(d.object) || resolveComponent(d.component)) delayedRemovals_.push_back(d);
}

void World::clear() {
    // Unlike an unload, this takes persistent objects too.
    std::vector<GameObject*> roots;
    for (auto& o : objects_)
        if (!o->transform_.parent()) roots.push_back(o.get());
    // Emptied first because both hold raw pointers to things that are about to be freed, and the
    // walk from the roots reaches them anyway.
    pendingRemoval_.clear();
    pendingComponentRemoval_.clear();
    if (!roots.empty()) destroyObjectsNow(roots);
    delayedRemovals_.clear();
    scheduler_->clear();
}

void World::markLevelLoaded() { clock().levelLoadTime = clock().time; }

// --- Lookups --------------------------------------------------------------------

GameObject* World::findWithTag(std::string_view tag) const {
    // Follows creation order, so with several matches the oldest active object is returned.
    for (const auto& o : objects_)
        if (!o->removing_ && o->activeInHierarchy_ && o->tag_ == tag) return o.get();
    return nullptr;
}

void World::findAllWithTag(std::string_view tag, std::vector<GameObject*>& out) const {
    for (const auto& o : objects_)
        if (!o->removing_ && o->activeInHierarchy_ && o->tag_ == tag) out.push_back(o.get());
}

GameObject* World::find(std::string_view nameOrPath) const {
    // Without a slash the name matches at any depth. "Body/Head" needs a root named Body and asks
    // it for Head; if that fails or Head is inactive, the search moves on to the next root of that
    // name.
    const auto slash = nameOrPath.find('/');
    const std::string_view first = nameOrPath.substr(0, slash);
    for (const auto& o : objects_) {
        if (o->removing_ || !o->activeInHierarchy_ || o->name_ != first) continue;
        if (slash == std::string_view::npos) return o.get();
        if (o->transform_.parent()) continue;  // a path starts at a root
        if (Transform* t = o->transform_.find(nameOrPath.substr(slash + 1)); t && t->gameObject().activeInHierarchy_)
            return &t->gameObject();
    }
    return nullptr;
}

// --- Frame loop -----------------------------------------------------------------

void World::addSystem(EngineSystem& system) {
    systems_.push_back(&system);
    // Lower priorities run first, and equal ones keep the order in which they were added.
    std::stable_sort(systems_.begin(), systems_.end(),
                     [](const EngineSystem* a, const EngineSystem* b) { return a->priority() < b->priority(); });
}

void World::removeSystem(EngineSystem& system) { std::erase(systems_, &system); }

// Walks a copy of the system list (its storage is reused, so this does not allocate once warmed up): a
// hook may add or remove systems, for example through a scene load.
template <class F>
void World::forEachSystem(F&& call) {
    // A hook that sets off another walk must not overwrite the snapshot the outer walk is still
    // reading, so the inner walk takes a local copy.
    if (systemsBusy_) {
        const std::vector<EngineSystem*> nested = systems_;
        for (EngineSystem* s : nested)
            if (std::find(systems_.begin(), systems_.end(), s) != systems_.end()) call(*s);
        return;
    }
    systemsBusy_ = true;
    systemsSnapshot_.assign(systems_.begin(), systems_.end());
    // The search in the live list skips a system removed since the walk began. One added meanwhile
    // waits for the next walk.
    for (EngineSystem* s : systemsSnapshot_)
        if (std::find(systems_.begin(), systems_.end(), s) != systems_.end()) call(*s);
    systemsBusy_ = false;
}

void World::runStarts() {
    if (pendingStart_.empty()) return;
    // Swapping separates this batch from new arrivals: a component created inside start() lands in
    // pendingStart_ and gets its turn in the next frame.
    startBatch_.swap(pendingStart_);
    pendingStart_.clear();
    // The serial makes the order total, so an in-place sort gives the stable order without the temporary
    // buffer a stable sort allocates (components waiting to be enabled pass through here every frame).
    std::sort(startBatch_.begin(), startBatch_.end(), [this](Handle a, Handle b) {
        const Component* ca = resolveComponent(a);
        const Component* cb = resolveComponent(b);
        // Handles that no longer resolve sort behind the living ones and count as equal to each
        // other, which keeps the comparison consistent for std::sort.
        if (!ca || !cb) return ca != nullptr && cb == nullptr;
        if (ca->type().executionOrder != cb->type().executionOrder)
            return ca->type().executionOrder < cb->type().executionOrder;
        return ca->serial_ < cb->serial_;
    });
    for (Handle h : startBatch_) {
        Component* c = resolveComponent(h);
        if (!c || c->removing_ || c->started_) continue;
        if (!c->enabled_ || !c->owner_->activeInHierarchy_) {
            pendingStart_.push_back(h);  // starts once it is enabled and active
            continue;
        }
        // dispatch() passes over components without this flag, so fixedUpdate(), update() and
        // lateUpdate() do not reach one from there before its start().
        c->started_ = true;
        c->start();
    }
    startBatch_.clear();
}

void World::dispatch(std::vector<Handle>& list, bool& dirty, void (*call)(Component&)) {
    if (dirty) {
        // Dead handles must go before the sort, because the comparison below uses both components
        // without a null check.
        std::erase_if(list, [this](Handle h) { return resolveComponent(h) == nullptr; });
        std::sort(list.begin(), list.end(), [this](Handle a, Handle b) {
            const Component* ca = resolveComponent(a);
            const Component* cb = resolveComponent(b);
            if (ca->type().executionOrder != cb->type().executionOrder)
                return ca->type().executionOrder < cb->type().executionOrder;
            return ca->serial_ < cb->serial_;
        });
        dirty = false;
    }
    const std::size_t n = list.size();  // components added during the pass wait for the next frame
    // Walks by index because a callback may add components and so move the list's storage. The
    // state is tested right before each call, since an earlier callback may have removed or
    // disabled this component.
    for (std::size_t i = 0; i < n; ++i) {
        Component* c = resolveComponent(list[i]);
        if (!c || c->removing_ || !c->started_ || !c->enabled_ || !c->owner_->activeInHierarchy_) continue;
        call(*c);
    }
}

void World::tick(double realSeconds) {
    Clock& k = clock();
    const float dtReal = static_cast<float>(realSeconds);
    k.unscaledDeltaTime = dtReal;
    // With timeScale 0.5, a frame of 0.02 s adds 0.01 to time and 0.02 to unscaledTime. realtime
    // adds the double as given, without the rounding to float.
    k.deltaTime = dtReal * k.timeScale;
    k.time += k.deltaTime;
    k.unscaledTime += dtReal;
    k.realtime += realSeconds;
    ++k.frameCount;

    forEachSystem([](EngineSystem& s) { s.onFrameStart(); });
    runStarts();

    // Physics steps from accumulated scaled time, capped per frame so a slow frame cannot spiral.
    k.fixedAccumulator += k.deltaTime;
    int steps = 0;
    // The small tolerance lets a step through when rounding leaves the accumulator a hair short.
    // With fixedDeltaTime at 0.02, a frame of 0.05 s starting from zero runs two steps and carries
    // 0.01 over.
    while (k.fixedAccumulator + 1e-9 >= k.fixedDeltaTime && steps < k.maxStepsPerFrame) {
        const float step = k.fixedDeltaTime;
        k.fixedAccumulator -= step;
        k.fixedTime += step;
        ++steps;
        k.inFixedStep = true;
        forEachSystem([](EngineSystem& s) { s.onBeforeFixedStep(); });
        dispatch(fixedList_, fixedDirty_, [](Component& c) { c.fixedUpdate(); });
        forEachSystem([step](EngineSystem& s) { s.onFixedStep(step); });
        sequences_->resumeFixed();
        k.inFixedStep = false;
    }
    // Drops the backlog once the cap is hit. With a cap of 5 and steps of 0.02, a frame of 0.2 s
    // runs 5 steps, has 0.1 left and resets that to 0; a remainder of 0.015 would be carried over.
    if (steps == k.maxStepsPerFrame && k.fixedAccumulator > k.fixedDeltaTime) k.fixedAccumulator = 0;

    dispatch(updateList_, updateDirty_, [](Component& c) { c.update(); });
    scheduler_->runDue();
    sequences_->resumeFrame();
    forEachSystem([](EngineSystem& s) { s.onAnimationPass(); });
    // Comes after the animation pass and before rendering, so a late update can react to the
    // animated result and still affect this frame's picture.
    dispatch(lateList_, lateDirty_, [](Component& c) { c.lateUpdate(); });
    forEachSystem([](EngineSystem& s) { s.onRender(); });
    sequences_->resumeEndOfFrame();
    forEachSystem([](EngineSystem& s) { s.onFrameEnd(); });
    // Placed after the last system hook, so objects destroyed earlier in the frame keep their
    // memory and handles until the hooks have finished.
    processRemovals();
    debugDraw::endFrame(k.deltaTime);
    profiler::endFrame();
}

void World::notifyQuit() {
    for (auto& o : objects_)
        if (!o->removing_)
            for (auto& c : o->components_)
                if (!c->removing_ && c->awoken_) c->onApplicationQuit();
    forEachSystem([](EngineSystem& s) { s.onQuit(); });
}

// Passes over objects that are inactive in the hierarchy, whereas notifyQuit() reaches those as
// well. Both leave out components that were never woken, and both tell the components before the
// systems.
void World::notifyPause(bool paused) {
    for (auto& o : objects_)
        if (!o->removing_ && o->activeInHierarchy_)
            for (auto& c : o->components_)
                if (!c->removing_ && c->awoken_) c->onApplicationPause(paused);
    forEachSystem([paused](EngineSystem& s) { s.onPause(paused); });
}

}  // namespace eng
