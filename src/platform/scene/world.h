#pragma once
// World: owns every scene object, runs the frame loop and delivers component callbacks in a fixed order
// (docs/engine.md). One world is current at a time; handles resolve against it.
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <deque>
#include <vector>

#include "platform/math/quat.h"
#include "platform/math/vec.h"
#include "platform/scene/engine_system.h"
#include "platform/scene/object.h"
#include "platform/scene/type_info.h"

namespace eng {

class Scheduler;
struct RemapTable;
class SequenceRunner;

class World {
public:
    World();
    ~World();
    World(const World&) = delete;
    World& operator=(const World&) = delete;

    static World* current();

    // --- Objects ---
    // A new active object; its components (added later) get their creation and enable callbacks at once.
    GameObject& createObject(std::string name = "GameObject", Transform* parent = nullptr);
    // Spawns a copy of a template object and its children (declared settings copied, references inside
    // the copy pointing at the copy). The copy gets creation and enable inside this call.
    GameObject& instantiate(const GameObject& original, Transform* parent = nullptr);
    GameObject& instantiate(const GameObject& original, const Vec3& position, const Quat& rotation,
                            Transform* parent = nullptr);
    // Removal takes effect at the end of the frame (or after `delaySeconds` of game time); from now on the
    // object gets no further calls. Removal fires disable, then destroy.
    void destroy(GameObject& object, float delaySeconds = 0);
    void destroy(Component& component, float delaySeconds = 0);
    // Removes a component at once.
    void destroyNow(Component& component);
    // Keeps a root object (and its children) alive across scene loads.
    void keepAcrossLoads(GameObject& object);

    // --- Lookups: active objects only, in creation order ---
    GameObject* findWithTag(std::string_view tag) const;
    void findAllWithTag(std::string_view tag, std::vector<GameObject*>& out) const;
    GameObject* find(std::string_view nameOrPath) const;  // "Name" or "Root/Child/Leaf"
    template <class T>
    T* findObjectOfType(bool includeInactive = false) const {
        for (const auto& o : objects_) {
            if (o->removing_ || (!includeInactive && !o->activeInHierarchy_)) continue;
            if (T* t = o->getComponent<T>()) return t;
        }
        return nullptr;
    }
    template <class T>
    void findObjectsOfType(std::vector<T*>& out, bool includeInactive = false) const {
        for (const auto& o : objects_) {
            if (o->removing_ || (!includeInactive && !o->activeInHierarchy_)) continue;
            o->getComponents<T>(out);
        }
    }
    const std::vector<std::unique_ptr<GameObject>>& objects() const { return objects_; }

    // --- Frame loop ---
    // Runs one frame of `realSeconds` (scaled by the time scale for game time).
    void tick(double realSeconds);
    void addSystem(EngineSystem& system);
    void removeSystem(EngineSystem& system);
    // Quit notification: every component gets onApplicationQuit, systems get onQuit.
    void notifyQuit();
    void notifyPause(bool paused);

    Scheduler& scheduler() { return *scheduler_; }
    SequenceRunner& sequences() { return *sequences_; }

    // --- Loading support (scene loader) ---
    // Creates an object without callbacks; `activateLoaded` then runs creation for every active one,
    // then enable for every active one, each pass ordered by execution order, then creation order.
    GameObject& createObjectForLoad(std::string name, Transform* parent);
    // Copies an object and its children without callbacks (the loader's template copies; instantiate
    // builds on it). The copy keeps the original's active and enabled flags; `made` receives its components.
    GameObject& copyForLoad(const GameObject& original, Transform* parent, std::vector<Component*>* made = nullptr);
    Component* addComponentForLoad(GameObject& object, const TypeInfo& type);
    void activateLoaded(const std::vector<GameObject*>& roots);
    // Removes every object not kept across loads, at once (between frames).
    void unloadSceneObjects();
    // Removes everything, kept objects too.
    void clear();
    void markLevelLoaded();

    // Handle resolution (Ref<T> goes through these).
    GameObject* resolve(Handle h) const;
    Component* resolveComponent(Handle h) const;

    // Internal to the scene package: lifecycle hooks called by GameObject and Component.
    void onComponentAdded(Component& c);
    void onActiveChanged(GameObject& object);
    void onEnabledChanged(Component& c);

private:
    struct Slot {
        void* ptr = nullptr;
        uint32_t generation = 0;
    };
    struct DelayedRemoval {
        Handle object;
        Handle component;
        double dueTime;
    };

    using CopyPairs = std::vector<std::pair<const Component*, Component*>>;
    void copySubtree(const GameObject& src, Transform* parent, RemapTable& table, CopyPairs& pairs,
                     std::vector<GameObject*>& made);
    Handle allocate(std::vector<Slot>& slots, std::vector<uint32_t>& freeList, void* ptr);
    void release(std::vector<Slot>& slots, std::vector<uint32_t>& freeList, Handle h);
    void registerComponent(Component& c);
    void runCreationAndEnable(std::vector<Component*>& components);
    void collectSubtreeComponents(GameObject& root, std::vector<Component*>& out, bool onlyActive) const;
    void callEnable(Component& c);
    void callDisable(Component& c);
    void markRemoving(GameObject& object);
    void runStarts();
    void dispatch(std::vector<Handle>& list, bool& dirty, void (*call)(Component&));
    void processRemovals();
    void destroyObjectsNow(std::vector<GameObject*> doomed);
    void finalizeObject(GameObject& object);
    void compactLists();
    template <class F>
    void forEachSystem(F&& call);

    std::vector<std::unique_ptr<GameObject>> objects_;
    std::vector<Slot> objectSlots_;
    std::vector<uint32_t> freeObjectSlots_;
    std::vector<Slot> componentSlots_;
    std::vector<uint32_t> freeComponentSlots_;
    uint64_t nextSerial_ = 1;

    std::vector<Handle> updateList_, fixedList_, lateList_;
    bool updateDirty_ = false, fixedDirty_ = false, lateDirty_ = false;
    std::vector<Handle> pendingStart_;
    std::vector<Handle> startBatch_;  // reused each frame, so a steady frame allocates nothing
    // Lists reused when objects are shown or hidden, one per nesting level (an enable callback may show
    // another object); a deque keeps the outer levels' lists in place while a new level is added.
    std::deque<std::vector<Component*>> activeChangeLists_;
    std::size_t activeChangeDepth_ = 0;
    std::vector<GameObject*> pendingRemoval_;
    std::vector<Component*> pendingComponentRemoval_;
    std::vector<DelayedRemoval> delayedRemovals_;
    bool removalsPending_ = false;
    std::vector<EngineSystem*> systems_;
    std::vector<EngineSystem*> systemsSnapshot_;
    bool systemsBusy_ = false;
    std::unique_ptr<Scheduler> scheduler_;
    std::unique_ptr<SequenceRunner> sequences_;
    World* previous_ = nullptr;
};

}  // namespace eng
