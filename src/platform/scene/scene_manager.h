#pragma once
// Scenes by build index and by name. Loading removes the old scene's objects (except those kept across
// loads), creates all new objects, runs their creation callbacks, then enables them; starts follow before
// their first per-frame call. An unknown index or name logs an error line and nothing changes.
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace eng {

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
    explicit SceneManager(World& world);
    ~SceneManager();

    void setBuildList(std::vector<SceneEntry> entries);
    const std::vector<SceneEntry>& buildList() const { return entries_; }

    bool loadScene(int buildIndex);
    bool loadScene(std::string_view name);
    // Returns nullptr (and logs) for an unknown scene; the record stays valid until the load completes.
    std::shared_ptr<AsyncLoad> loadSceneAsync(int buildIndex);
    std::shared_ptr<AsyncLoad> loadSceneAsync(std::string_view name);
    // Advances a pending asynchronous load; the world's frame loop calls it once per frame.
    void update();

    const std::string& activeSceneName() const { return activeName_; }
    int activeSceneIndex() const { return activeIndex_; }

private:
    struct Pending;
    const SceneEntry* findEntry(int buildIndex) const;
    const SceneEntry* findEntry(std::string_view name) const;
    bool loadEntry(const SceneEntry& entry);

    World& world_;
    std::vector<SceneEntry> entries_;
    std::string activeName_;
    int activeIndex_ = -1;
    std::unique_ptr<Pending> pending_;
};

}  // namespace eng
