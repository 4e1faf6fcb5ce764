/*
 * Decides when a scene switch happens and carries it out. Requests by index or name are resolved
 * to a build list entry; a plain load runs at once or waits in deferred_, an asynchronous one
 * advances step by step in pending_. FrameHook calls update at the start of a frame, which serves
 * the deferred load first and then the pending one. Both ways end in switchTo, which takes an
 * already parsed document, so an unusable file never costs the old scene.
 */
#include "platform/scene/scene_manager.h"

#include <iterator>
#include <utility>

#include "platform/core/log.h"
#include "platform/scene/engine_system.h"
#include "platform/scene/load_context.h"
#include "platform/scene/project_settings.h"
#include "platform/scene/scene_loader.h"
#include "platform/scene/world.h"

namespace eng {

namespace {
SceneManager* currentManager = nullptr;

// Progress shown by the updates of an asynchronous load before it waits for activation.
constexpr float kProgressSteps[] = {0.3f, 0.6f, 0.9f};
constexpr int kStepCount = static_cast<int>(std::size(kProgressSteps));

void reportUnknown(const std::string& scene) {
    log::error("Scene " + scene + " is not in the build list; nothing loaded");
}
}  // namespace

// State of the one asynchronous load. The entry is a copy, so replacing the build list does not
// disturb it, and the record is shared with the caller. step counts the progress values already
// shown.
struct SceneManager::Pending {
    SceneEntry entry;
    std::shared_ptr<AsyncLoad> record;
    std::optional<DataDocument> scene;
    int step = 0;
};

// Ties the manager to the world's frame: loads happen at the start of a frame, before anything runs.
struct SceneManager::FrameHook : EngineSystem {
    explicit FrameHook(SceneManager& m) : manager(m) {}
    int priority() const override { return -1000; }
    void onFrameStart() override {
        // Set before update, so a scene load requested by a callback during the switch is deferred
        // instead of nesting inside it.
        manager.inFrame_ = true;
        manager.update();
    }
    void onFrameEnd() override { manager.inFrame_ = false; }
    SceneManager& manager;
};

SceneManager::SceneManager(World& world)
    : world_(world),
      entries_(projectSettings().scenes),
      loader_(std::make_unique<SceneLoader>(world)),
      frameHook_(std::make_unique<FrameHook>(*this)),
      previous_(currentManager) {
    world_.addSystem(*frameHook_);
    currentManager = this;
}

SceneManager::~SceneManager() {
    // Must precede the destruction of frameHook_, or the world would go on calling a dead hook.
    world_.removeSystem(*frameHook_);
    if (currentManager == this) currentManager = previous_;
}

SceneManager* SceneManager::current() { return currentManager; }

void SceneManager::setBuildList(std::vector<SceneEntry> entries) { entries_ = std::move(entries); }

const SceneEntry* SceneManager::findEntry(int buildIndex) const {
    for (const SceneEntry& e : entries_)
        if (e.buildIndex == buildIndex) return &e;
    return nullptr;
}

const SceneEntry* SceneManager::findEntry(std::string_view name) const {
    for (const SceneEntry& e : entries_)
        if (e.name == name) return &e;
    return nullptr;
}

bool SceneManager::loadScene(int buildIndex) {
    const SceneEntry* entry = findEntry(buildIndex);
    if (!entry) {
        reportUnknown(std::to_string(buildIndex));
        return false;
    }
    return requestLoad(*entry);
}

bool SceneManager::loadScene(std::string_view name) {
    const SceneEntry* entry = findEntry(name);
    if (!entry) {
        reportUnknown(quoted(name));
        return false;
    }
    return requestLoad(*entry);
}

std::shared_ptr<AsyncLoad> SceneManager::loadSceneAsync(int buildIndex) {
    const SceneEntry* entry = findEntry(buildIndex);
    if (!entry) {
        reportUnknown(std::to_string(buildIndex));
        return nullptr;
    }
    return requestAsyncLoad(*entry);
}

std::shared_ptr<AsyncLoad> SceneManager::loadSceneAsync(std::string_view name) {
    const SceneEntry* entry = findEntry(name);
    if (!entry) {
        reportUnknown(quoted(name));
        return nullptr;
    }
    return requestAsyncLoad(*entry);
}

// During a frame, true means accepted only: the file has not been read yet. A second request in
// the same frame replaces the first.
bool SceneManager::requestLoad(const SceneEntry& entry) {
    if (!inFrame_) return loadEntry(entry);
    deferred_ = entry;
    return true;
}

std::shared_ptr<AsyncLoad> SceneManager::requestAsyncLoad(const SceneEntry& entry) {
    if (pending_) {
        log::error("Scene " + quoted(entry.name) + " not loaded: scene " + quoted(pending_->entry.name) +
                   " is still loading");
        return nullptr;
    }
    pending_ = std::make_unique<Pending>(Pending{entry, std::make_shared<AsyncLoad>(), std::nullopt});
    return pending_->record;
}

void SceneManager::update() {
    if (deferred_) {
        // Moved out and cleared before loading, so a request made by the new scene's callbacks is
        // kept for the next frame and not wiped.
        const SceneEntry entry = std::move(*deferred_);
        deferred_.reset();
        loadEntry(entry);
    }
    if (!pending_) return;
    Pending& p = *pending_;
    // With activation allowed, the first update reads the file and shows 0.3, the second 0.6, the
    // third 0.9, and the fourth switches.
    if (p.step == 0) {
        p.scene = SceneLoader::read(p.entry.file);
        if (!p.scene) {
            // Progress stays at 0 here, which tells a failed load from a finished one at 1.
            p.record->isDone = true;
            pending_.reset();
            return;
        }
    }
    if (p.step < kStepCount) {
        p.record->progress = kProgressSteps[p.step++];
        return;
    }
    if (!p.record->allowSceneActivation) return;
    // Emptying pending_ first lets callbacks of the new scene start another asynchronous load.
    const std::unique_ptr<Pending> done = std::move(pending_);
    switchTo(done->entry, *done->scene);
    done->record->progress = 1;
    done->record->isDone = true;
}

bool SceneManager::loadEntry(const SceneEntry& entry) {
    const auto scene = SceneLoader::read(entry.file);
    if (!scene) return false;
    switchTo(entry, *scene);
    return true;
}

// Name and index change before instantiate, so callbacks of the new objects already see the new
// scene as the active one.
void SceneManager::switchTo(const SceneEntry& entry, const DataDocument& scene) {
    world_.unloadSceneObjects();
    activeName_ = entry.name;
    activeIndex_ = entry.buildIndex;
    loader_->instantiate(scene);
    world_.markLevelLoaded();
}

}  // namespace eng
