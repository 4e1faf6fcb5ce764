#pragma once
// What the loader knows while it reads one data file (a scene, a template, a data asset, the project
// settings): the file and the object and field being read, for warning lines, and, in scene and template
// files, the references still to resolve once every object of the file exists. Codecs report through it.
#include <cstddef>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "platform/scene/codecs.h"
#include "platform/scene/data_node.h"

namespace eng {

class GameObject;
class SceneLoader;

// A parsed data file; its nodes stay valid while the document (or a copy of it) lives.
class DataDocument {
public:
    // A malformed text logs one error line naming `path` and gives nothing.
    static std::optional<DataDocument> parse(std::string_view text, std::string path);
    // A missing or unreadable asset, or a malformed one, logs one error line and gives nothing.
    static std::optional<DataDocument> load(std::string_view path);

    DataNode root() const { return DataNode(json_.get()); }
    const std::string& path() const { return path_; }

private:
    DataDocument(std::shared_ptr<const void> json, std::string path) : json_(std::move(json)), path_(std::move(path)) {}
    std::shared_ptr<const void> json_;
    std::string path_;
};

// How a reference names its target: an object id of the file, a path from one of the file's roots
// ("Level1/EndPoint"), or either (a plain string); optionally the component type wanted on it.
struct ReferenceTarget {
    enum class By { Id, Path, IdOrPath };
    By by = By::IdOrPath;
    std::string key;
    std::string component;
};

struct PendingReference {
    ReferenceSlot slot;
    ReferenceTarget target;
    std::string where;
    std::string fieldPath;
};

struct LoadContext {
    explicit LoadContext(std::string file) : file(std::move(file)) {}

    std::string file;       // asset path, first thing on every warning line
    std::string where;      // `object "Level1/Crate"`, `asset "DebugModule"`
    std::string fieldPath;  // while a value is read: "Weapon.ammo[2].count"
    std::string problem;    // why the codec refused the last value

    // Scene and template files only (references are refused elsewhere).
    SceneLoader* loader = nullptr;
    std::unordered_map<std::string, GameObject*> ids;
    std::vector<GameObject*> roots;
    std::vector<PendingReference> references;

    // "<file>: <where> field "<fieldPath>": <message>" as one warning line.
    void warn(std::string_view message) const;
    void warnAt(std::string_view atWhere, std::string_view atField, std::string_view message) const;
};

// Extends ctx.fieldPath by a member name (".name") or a list index ("[2]") while it lives.
class FieldScope {
public:
    FieldScope(LoadContext& ctx, std::string_view name);
    FieldScope(LoadContext& ctx, std::size_t index);
    ~FieldScope() { ctx_.fieldPath.resize(length_); }
    FieldScope(const FieldScope&) = delete;
    FieldScope& operator=(const FieldScope&) = delete;

private:
    LoadContext& ctx_;
    std::size_t length_;
};

// An object id as data writes it: text or a whole number.
std::optional<std::string> objectId(const DataNode& node);

// `text` in double quotes, for log lines.
std::string quoted(std::string_view text);

// Reads one value into a field at ctx.fieldPath; a refused value logs one warning and keeps the field.
bool readFieldOrWarn(const FieldCodecOps& ops, void* field, const DataNode& node, LoadContext& ctx);

// Points a reference slot at `target` (or at its component that fits, named by `component` when given).
// Returns why it could not, or "" when it did.
std::string assignReference(const ReferenceSlot& slot, GameObject& target, std::string_view component);

// Resolves the references read from a scene or template file against its objects, then the live world;
// a dangling one logs one warning and is left empty.
void resolveReferences(LoadContext& ctx);

}  // namespace eng
