/*
 * Decides whether a scene's stored navigation mesh still matches its sources, and bakes another
 * when it does not. navSourceHash reduces the scene text, its collider templates and the settings
 * to one number; bakeSceneFile stamps that number on a mesh, and loadSceneNavMesh compares it with
 * the stamp in the asset. Both take the hash from the same function, so changing what it hashes,
 * or in which order, makes existing assets count as stale.
 */
#include "platform/nav/nav_scene_asset.h"

#include <set>
#include <vector>

#include "platform/core/files.h"
#include "platform/core/log.h"
#include "platform/nav/nav_scene_input.h"
#include "platform/nav/nav_system.h"
#include "platform/scene/codecs.h"
#include "platform/scene/load_context.h"
#include "platform/scene/scene_loader.h"
#include "platform/scene/world.h"

namespace eng {

namespace {

constexpr uint64_t kFnvOffset = 0xcbf29ce484222325ull;
constexpr uint64_t kFnvPrime = 0x100000001b3ull;

void hashBytes(uint64_t& h, std::string_view bytes) {
    for (const char c : bytes) {
        // Without the cast, bytes from 0x80 up would be sign-extended where char is signed, and
        // the hash would differ between platforms.
        h ^= static_cast<unsigned char>(c);
        h *= kFnvPrime;
    }
}

// Hashes the bytes in memory, so pass single values: a struct could bring in padding bytes with
// unspecified contents.
template <class T>
void hashValue(uint64_t& h, const T& value) {
    hashBytes(h, std::string_view(reinterpret_cast<const char*>(&value), sizeof value));
}

bool isSpace(char c) { return c == ' ' || c == '\n' || c == '\r' || c == '\t'; }

// The values of every "template" key in a data file's text, found by scanning rather than parsing: the
// hash only has to notice every file the scene's objects may come from.
std::vector<std::string> templatePaths(std::string_view text) {
    constexpr std::string_view kKey = "\"template\"";
    std::vector<std::string> paths;
    for (size_t at = text.find(kKey); at != std::string_view::npos; at = text.find(kKey, at + 1)) {
        size_t i = at + kKey.size();
        while (i < text.size() && isSpace(text[i])) ++i;
        // Skips the word where it is not a key, for instance when it appears as a value.
        if (i >= text.size() || text[i] != ':') continue;
        ++i;
        while (i < text.size() && isSpace(text[i])) ++i;
        if (i >= text.size() || text[i] != '"') continue;
        const size_t end = text.find('"', i + 1);
        // With no quote left in the text, no later key can match either, so the scan ends.
        if (end == std::string_view::npos) break;
        paths.emplace_back(text.substr(i + 1, end - i - 1));
    }
    return paths;
}

void registerSettingsRecord() {
    registerRecord<NavBuildSettings>("NavBuildSettings")
        .field<&NavBuildSettings::agentRadius>("agentRadius")
        .field<&NavBuildSettings::agentHeight>("agentHeight")
        .field<&NavBuildSettings::maxClimb>("maxClimb")
        .field<&NavBuildSettings::maxSlope>("maxSlope")
        .field<&NavBuildSettings::cellSize>("cellSize")
        .field<&NavBuildSettings::cellHeight>("cellHeight")
        .field<&NavBuildSettings::tileSize>("tileSize");
}

}  // namespace

std::string navMeshAssetPathFor(std::string_view scenePath) {
    const size_t slash = scenePath.find_last_of('/');
    const size_t dot = scenePath.find_last_of('.');
    // A dot counts only after the last slash, so "a.b/scene" becomes "a.b/scene.navmesh" and not
    // "a.navmesh".
    const bool hasExtension = dot != std::string_view::npos && (slash == std::string_view::npos || dot > slash);
    return std::string(hasExtension ? scenePath.substr(0, dot) : scenePath) + ".navmesh";
}

NavBuildSettings loadNavSettings(std::string_view path) {
    registerSettingsRecord();
    NavBuildSettings settings;
    const auto doc = DataDocument::load(path);
    if (!doc) return settings;  // the loader has logged why
    LoadContext ctx(doc->path());
    detail::readRecord(recordInfoOf<NavBuildSettings>(), &settings, doc->root(), ctx);
    return settings;
}

std::optional<uint64_t> navSourceHash(std::string_view scenePath, const NavBuildSettings& settings) {
    const std::optional<std::string> scene = readAssetText(scenePath);
    if (!scene) return std::nullopt;
    uint64_t h = kFnvOffset;
    hashBytes(h, *scene);
    // Templates in a fixed (sorted) order, each once, however often and wherever they are named.
    std::set<std::string> seen;
    std::vector<std::string> pending = templatePaths(*scene);
    while (!pending.empty()) {
        std::string path = std::move(pending.back());
        pending.pop_back();
        // Each path is expanded once, so templates that name each other still end the loop: if A
        // names B and B names A, the second A is dropped here.
        if (!seen.insert(path).second) continue;
        if (assetExists(path))
            if (const std::optional<std::string> text = readAssetText(path)) {
                // Templates without colliders are followed too, since one they name may have some.
                const std::vector<std::string> more = templatePaths(*text);
                pending.insert(pending.end(), more.begin(), more.end());
            }
    }
    // A template without colliders cannot change the bake (the HUD, the touch controls), so editing one
    // does not make the scene's mesh stale.
    for (const std::string& path : seen) {
        // A missing template adds nothing to the hash, so the hash changes once a file with
        // colliders appears at that path.
        if (!assetExists(path)) continue;
        // A plain text search: any mention of the word counts, and a false match costs at most an
        // unneeded bake.
        if (const std::optional<std::string> text = readAssetText(path); text && text->find("Collider") != std::string::npos) {
            hashBytes(h, path);
            hashBytes(h, *text);
        }
    }
    // A new bake setting must be added here as well as in registerSettingsRecord, or changing it
    // would leave an old mesh looking current.
    hashValue(h, settings.agentRadius);
    hashValue(h, settings.agentHeight);
    hashValue(h, settings.maxClimb);
    hashValue(h, settings.maxSlope);
    hashValue(h, settings.cellSize);
    hashValue(h, settings.cellHeight);
    hashValue(h, settings.tileSize);
    return h;
}

std::optional<NavMesh> bakeWorldNavMesh(const World& world, const NavBuildSettings& settings, uint64_t sourceHash) {
    std::optional<NavMesh> mesh = NavMesh::bake(navInputFromWorld(world), settings);
    if (mesh) mesh->setSourceHash(sourceHash);
    return mesh;
}

std::optional<NavMesh> bakeSceneFile(std::string_view scenePath, const NavBuildSettings& settings) {
    const std::optional<uint64_t> hash = navSourceHash(scenePath, settings);
    if (!hash) return std::nullopt;
    World world;
    // Must exist before the scene loads: NavMeshSurface::awake returns early when the world has a
    // NavSystem. Otherwise it would look for the asset, and perhaps bake, in the middle of this
    // bake.
    const NavSystem placeholder(world, NavMesh{});
    SceneLoader loader(world);
    if (!loader.load(scenePath)) return std::nullopt;
    return bakeWorldNavMesh(world, settings, *hash);
}

std::optional<NavMesh> loadSceneNavMesh(const World& world, std::string_view scenePath, const NavBuildSettings& settings) {
    const std::string assetPath = navMeshAssetPathFor(scenePath);
    // An unreadable scene file gives 0, which is then also the stamp of a mesh baked below.
    const uint64_t expected = navSourceHash(scenePath, settings).value_or(0);
    std::string why;
    // The stamp is compared before the mesh is built from the bytes, so a stale asset is not
    // decoded. The variable bytes stays in scope through the later branches.
    if (!assetExists(assetPath)) {
        why = "is missing";
    } else if (const std::optional<std::string> bytes = readAssetText(assetPath); !bytes) {
        why = "cannot be read";
    } else if (NavMesh::sourceHashOf(*bytes) != expected) {
        why = "is older than its scene";
    } else if (std::optional<NavMesh> mesh = NavMesh::fromBytes(*bytes)) {
        return mesh;
    } else {
        why = "is unreadable";
    }
    log::warning("Navigation: " + assetPath + " " + why + "; baking the mesh in memory (run bake_navmesh)");
    return bakeWorldNavMesh(world, settings, expected);
}

}  // namespace eng
