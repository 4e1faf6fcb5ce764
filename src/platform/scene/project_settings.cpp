/*
 * Reads the project settings file into a plain record, checks it, and makes the result the current
 * settings. The raw values land in SettingsFile; the take functions then move them into a fresh
 * ProjectSettings, warning about entries they skip. Layers must be taken before physics, because
 * collision pairs are looked up by layer name. Only a finished result replaces the shared object
 * behind settings(), after which execution orders and the time step are applied.
 */
#include "platform/scene/project_settings.h"

#include <algorithm>
#include <cmath>

#include "platform/core/log.h"
#include "platform/scene/load_context.h"
#include "platform/scene/type_info.h"
#include "platform/time/time.h"

namespace eng {

namespace {

// The file's shape; checked and turned into ProjectSettings after reading.
struct PhysicsFile {
    // Defaults stand for keys the file leaves out, so a missing step passes the check in
    // takePhysics.
    float fixedTimestep = Time::kDefaultFixedDeltaTime;
    Vec3 gravity{0, -9.81f, 0};
    bool queriesHitTriggers = true;
    std::vector<std::vector<std::string>> ignoreCollisions;  // pairs of layer names
};

struct SettingsFile {
    std::vector<SceneEntry> scenes;
    std::vector<std::string> layers;
    std::vector<std::string> tags;
    std::vector<ExecutionOrder> executionOrder;
    PhysicsFile physics;
    ColorSpace colorSpace = ColorSpace::Gamma;
};

// The strings are the keys expected in the file. This runs at the start of each load, before the
// record info of SettingsFile is used.
void registerSettingsRecords() {
    registerEnum<ColorSpace>("ColorSpace", {{"Gamma", ColorSpace::Gamma}, {"Linear", ColorSpace::Linear}});
    registerRecord<SceneEntry>("SceneEntry")
        .field<&SceneEntry::buildIndex>("index")
        .field<&SceneEntry::name>("name")
        .field<&SceneEntry::file>("file");
    registerRecord<ExecutionOrder>("ExecutionOrder")
        .field<&ExecutionOrder::type>("type")
        .field<&ExecutionOrder::order>("order");
    registerRecord<PhysicsFile>("PhysicsSettings")
        .field<&PhysicsFile::fixedTimestep>("fixedTimestep")
        .field<&PhysicsFile::gravity>("gravity")
        .field<&PhysicsFile::queriesHitTriggers>("queriesHitTriggers")
        .field<&PhysicsFile::ignoreCollisions>("ignoreCollisions");
    registerRecord<SettingsFile>("ProjectSettings")
        .field<&SettingsFile::scenes>("scenes")
        .field<&SettingsFile::layers>("layers")
        .field<&SettingsFile::tags>("tags")
        .field<&SettingsFile::executionOrder>("executionOrder")
        .field<&SettingsFile::physics>("physics")
        .field<&SettingsFile::colorSpace>("colorSpace");
}

// Built on first use. A load assigns into this same object, so a reference from projectSettings()
// stays valid and shows the new values.
ProjectSettings& settings() {
    static ProjectSettings current;
    return current;
}

int indexOfLayer(const std::array<std::string, kLayerCount>& layers, std::string_view name) {
    // Unnamed layers are stored as empty strings, so an empty name would otherwise match the first
    // of them.
    if (name.empty()) return -1;
    const auto it = std::find(layers.begin(), layers.end(), name);
    return it == layers.end() ? -1 : static_cast<int>(it - layers.begin());
}

std::string item(const char* list, std::size_t index) { return std::string(list) + '[' + std::to_string(index) + ']'; }

void takeLayers(const SettingsFile& file, ProjectSettings& out, const LoadContext& ctx) {
    if (file.layers.empty()) return;
    // A list in the file replaces the built-in names completely: ["Default", "Enemy"] leaves
    // layers 2 to 31 unnamed.
    out.layers = {};
    if (file.layers.size() > kLayerCount) ctx.warnAt({}, "layers", "more than 32 layers; the rest ignored");
    for (std::size_t i = 0; i < file.layers.size() && i < kLayerCount; ++i) {
        const std::string& name = file.layers[i];
        // Lookups by name need unique names. The slot stays empty rather than being closed up, so
        // later layers keep their numbers: in ["Default", "A", "A", "B"], "B" is still layer 3.
        if (!name.empty() && indexOfLayer(out.layers, name) >= 0) {
            ctx.warnAt({}, item("layers", i),
                       "the name " + quoted(name) + " is taken by an earlier layer; left unnamed");
            continue;
        }
        out.layers[i] = name;
    }
    if (out.layers[0] != "Default") {
        ctx.warnAt({}, "layers[0]", "layer 0 is always \"Default\"");
        out.layers[0] = "Default";
    }
}

void takeScenes(const SettingsFile& file, ProjectSettings& out, const LoadContext& ctx) {
    for (std::size_t i = 0; i < file.scenes.size(); ++i) {
        const SceneEntry& e = file.scenes[i];
        // Compares with accepted entries only, so a skipped entry blocks nobody. Empty names may
        // repeat, but an index may not: with indexes 0, 1, 1 the third entry is skipped.
        const auto clash = std::find_if(out.scenes.begin(), out.scenes.end(), [&](const SceneEntry& o) {
            return o.buildIndex == e.buildIndex || (!e.name.empty() && o.name == e.name);
        });
        if (e.buildIndex < 0 || e.file.empty()) {
            ctx.warnAt({}, item("scenes", i), "needs an index of 0 or more and a file; skipped");
        } else if (clash != out.scenes.end()) {
            ctx.warnAt({}, item("scenes", i), "index or name already in the build list; skipped");
        } else {
            out.scenes.push_back(e);
        }
    }
}

void takePhysics(const PhysicsFile& file, ProjectSettings& out, const LoadContext& ctx) {
    PhysicsSettings& p = out.physics;
    // The finite test is needed for infinity, which would pass the comparison with 0.
    if (std::isfinite(file.fixedTimestep) && file.fixedTimestep > 0) {
        p.fixedTimestep = file.fixedTimestep;
    } else {
        ctx.warnAt({}, "physics.fixedTimestep", "must be more than 0; kept default");
    }
    p.gravity = file.gravity;
    p.queriesHitTriggers = file.queriesHitTriggers;
    for (std::size_t i = 0; i < file.ignoreCollisions.size(); ++i) {
        const auto& pair = file.ignoreCollisions[i];
        // A list of the wrong length gets -1, just like an unknown name, so one check below covers
        // both and pair[1] is never read out of range.
        const int a = pair.size() == 2 ? indexOfLayer(out.layers, pair[0]) : -1;
        const int b = pair.size() == 2 ? indexOfLayer(out.layers, pair[1]) : -1;
        if (a < 0 || b < 0) {
            ctx.warnAt({}, item("physics.ignoreCollisions", i), "expected two layer names; skipped");
            continue;
        }
        // Both names may be the same, which stops a layer from colliding with itself.
        p.setLayersCollide(a, b, false);
    }
}

}  // namespace

bool PhysicsSettings::layersCollide(int a, int b) const {
    if (a < 0 || b < 0 || a >= kLayerCount || b >= kLayerCount) return false;
    // One row is enough because setLayersCollide keeps the matrix symmetric; code that writes
    // layerCollisions directly has to do the same.
    return (layerCollisions[static_cast<std::size_t>(a)] >> b) & 1u;
}

void PhysicsSettings::setLayersCollide(int a, int b, bool collide) {
    if (a < 0 || b < 0 || a >= kLayerCount || b >= kLayerCount) return;
    // For layers 3 and 5 with collide false, row 3 loses bit 5 (32) and row 5 loses bit 3 (8). The
    // unsigned 1u keeps the shift valid for bit 31.
    const auto set = [&](int row, int bit) {
        uint32_t& r = layerCollisions[static_cast<std::size_t>(row)];
        r = collide ? (r | (1u << bit)) : (r & ~(1u << bit));
    };
    set(a, b);
    set(b, a);
}

const ProjectSettings& projectSettings() { return settings(); }

bool loadProjectSettings(std::string_view path) {
    registerSettingsRecords();
    const auto doc = DataDocument::load(path);
    if (!doc) return false;
    if (!doc->root().isObject()) {
        log::error(doc->path() + ": expected an object of settings, got " + doc->root().kindName() +
                   "; nothing loaded");
        return false;
    }
    LoadContext ctx(doc->path());
    SettingsFile file;
    detail::readRecord(recordInfoOf<SettingsFile>(), &file, doc->root(), ctx);
    // Built apart from the current settings and starting from the defaults, so nothing from an
    // earlier load carries over into it.
    ProjectSettings loaded;
    takeLayers(file, loaded, ctx);
    takeScenes(file, loaded, ctx);
    // Without tags in the file, the default "Untagged" stays.
    if (!file.tags.empty()) loaded.tags = file.tags;
    loaded.executionOrder = file.executionOrder;
    takePhysics(file.physics, loaded, ctx);
    loaded.colorSpace = file.colorSpace;
    settings() = std::move(loaded);
    applyProjectSettings();
    return true;
}

// Pushes out only the execution orders and the time step; gravity, layers and the other values are
// left in the settings for code to read.
void applyProjectSettings() {
    const ProjectSettings& s = settings();
    for (const ExecutionOrder& e : s.executionOrder) registry::setExecutionOrder(e.type, e.order);
    Time::setFixedDeltaTime(s.physics.fixedTimestep);
}

int layerFromName(std::string_view name) { return indexOfLayer(settings().layers, name); }

// The view points into the current settings, which the next successful load replaces, so a caller
// that keeps the name longer needs its own copy.
std::string_view layerName(int layer) {
    if (layer < 0 || layer >= kLayerCount) return {};
    return settings().layers[static_cast<std::size_t>(layer)];
}

}  // namespace eng
