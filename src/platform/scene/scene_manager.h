#pragma once
// Scenes by build index and by name. Loading removes the old scene's objects (except those kept across
// loads), creates all new objects, runs their creation callbacks, then enables them; starts follow before
// their first per-frame call. An unknown index or name logs an error line and nothing changes.
// A load asked for during a frame (from a component's callback or a sequence) happens at the start of the
// next frame, so no object vanishes under a running callback; outside a frame it happens at once.
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace eng {

class DataDocument;
class SceneLoader;
class World;

struct SceneEntry {
    int buildIndex = 0;
    std::string name;  // e.g. "LoadingScene"
    std::string file;  // asset path of the scene data, e.g. "scenes/main_menu.json"
};

// Progress of an asynchronous load. With allowSceneActivation false the load stops at 0.9 and waits.
struct AsyncLoad {
    float progress = 0;
    bool isDone = false;
    bool allowSceneActivation = true;
};

class SceneManager {
public:
    // Starts with the build list of the project settings and joins the world's frame loop.
    explicit SceneManager(World& world);
    ~SceneManager();
    SceneManager(const SceneManager&) = delete;
    SceneManager& operator=(const SceneManager&) = delete;

    // The most recently created manager still alive.
    static SceneManager* current();
    SceneLoader& loader() { return *loader_; }

    void setBuildList(std::vector<SceneEntry> entries);
    const std::vector<SceneEntry>& buildList() const { return entries_; }

    // False (one error line) for an unknown scene or an unusable file; the old scene then stays.
    bool loadScene(int buildIndex);
    bool loadScene(std::string_view name);
    // Returns nullptr (and logs) for an unknown scene or while another asynchronous load is pending; the
    // record stays valid until the load completes. The file is read on the first update, progress then
    // climbs to 0.9 over a few frames and waits there while allowSceneActivation is false; the next update
    // activates the scene and sets isDone. A file that cannot be used ends the load with isDone set and the
    // old scene kept.
    std::shared_ptr<AsyncLoad> loadSceneAsync(int buildIndex);
    std::shared_ptr<AsyncLoad> loadSceneAsync(std::string_view name);
    // Runs a load deferred from the last frame and advances a pending asynchronous one; the world's frame
    // loop calls it at the start of each frame.
    void update();

    const std::string& activeSceneName() const { return activeName_; }
    int activeSceneIndex() const { return activeIndex_; }

private:
    struct Pending;
    struct FrameHook;
    const SceneEntry* findEntry(int buildIndex) const;
    const SceneEntry* findEntry(std::string_view name) const;
    bool requestLoad(const SceneEntry& entry);
    std::shared_ptr<AsyncLoad> requestAsyncLoad(const SceneEntry& entry);
    bool loadEntry(const SceneEntry& entry);
    void switchTo(const SceneEntry& entry, const DataDocument& scene);

    World& world_;
    std::vector<SceneEntry> entries_;
    std::string activeName_;
    int activeIndex_ = -1;
    std::unique_ptr<Pending> pending_;
    std::unique_ptr<SceneLoader> loader_;
    std::unique_ptr<FrameHook> frameHook_;
    std::optional<SceneEntry> deferred_;  // a load asked for during a frame
    bool inFrame_ = false;
    SceneManager* previous_ = nullptr;
};

}  // namespace eng
