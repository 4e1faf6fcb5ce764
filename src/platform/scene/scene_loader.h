#pragma once
// Loads scene and template files (format: docs/scene-format.md) into a world. A load creates every object
// and component of the file without callbacks, sets their settings, resolves references once every object
// exists, calls onValidate on each component, then activates: creation for every loaded component, then
// enable for every one, each pass in execution order, then file order. Bad data inside a file logs one
// warning line per problem (file, object and field named) and the rest loads; a missing, malformed or
// misshapen file logs one error line and nothing of it is loaded.
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "platform/scene/handle.h"
#include "platform/scene/load_context.h"

namespace eng {

class GameObject;
class World;

class SceneLoader {
public:
    explicit SceneLoader(World& world);
    ~SceneLoader();
    SceneLoader(const SceneLoader&) = delete;
    SceneLoader& operator=(const SceneLoader&) = delete;

    World& world() const { return world_; }

    // A scene or template file, parsed and checked to be {"objects": [...]}.
    static std::optional<DataDocument> read(std::string_view path);
    static std::optional<DataDocument> parse(std::string_view text, std::string path);

    // Creates and activates the document's objects; returns the root objects in file order.
    std::vector<GameObject*> instantiate(const DataDocument& scene);
    // read() then instantiate(); false when the file could not be used (nothing was created then).
    bool load(std::string_view path, std::vector<GameObject*>* roots = nullptr);

    // The prototype of a template file (one root object): loaded once per path and kept inactive and hidden
    // across scene loads, never started. World::instantiate spawns copies of it. Null, with a log line,
    // when the file cannot be used.
    GameObject* loadTemplate(std::string_view path);

private:
    struct Build;
    GameObject& templateHolder();

    World& world_;
    Handle holder_{};  // inactive, hidden root whose children are the prototypes
    std::unordered_map<std::string, Handle> templates_;
    std::vector<std::string> templatesLoading_;  // a template may not contain itself
};

// The prototype of a template, through the current scene manager's loader (error line when there is none).
GameObject* loadTemplate(std::string_view path);

}  // namespace eng
