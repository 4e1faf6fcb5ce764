// Navigation baker: bakes the navigation mesh of each scene file from its static colliders and writes it
// next to the scene, where the game's NavMeshSurface loads it.
//
//   bake_navmesh [--assets DIR] [SCENE...]      (default scene: scenes/gameplay.json)
//
// "scenes/gameplay.json" becomes "scenes/gameplay.navmesh" under the asset folder (default: the "assets"
// folder next to this binary). The same scene and settings always give the same bytes. The mesh carries
// the scene's content hash, so the game knows when the asset no longer matches its scene.
#include <chrono>
#include <cstdio>
#include <string>
#include <vector>

#include "game_types.h"
#include "platform/app/engine_types.h"
#include "platform/core/files.h"
#include "platform/nav/nav_scene_asset.h"
#include "platform/scene/project_settings.h"

namespace {

bool bakeScene(const std::string& scenePath, const eng::NavBuildSettings& settings) {
    const auto start = std::chrono::steady_clock::now();
    const std::optional<eng::NavMesh> mesh = eng::bakeSceneFile(scenePath, settings);
    if (!mesh) return false;
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    const std::string out = eng::assetPath(eng::navMeshAssetPathFor(scenePath));
    const std::string bytes = mesh->toBytes();
    if (out.empty() || !eng::writeFileAtomically(out, bytes)) {
        std::fprintf(stderr, "bake_navmesh: cannot write %s\n", out.c_str());
        return false;
    }
    std::printf("%s: %d tiles, %d polygons, %.2f MB, loaded and baked in %.1f s -> %s\n", scenePath.c_str(),
                mesh->tileCount(), mesh->polygonCount(), static_cast<double>(bytes.size()) / 1e6, seconds, out.c_str());
    return true;
}

}  // namespace

int main(int argc, char** argv) {
    std::vector<std::string> scenes;
    for (int a = 1; a < argc; ++a) {
        const std::string arg = argv[a];
        if (arg == "--assets" && a + 1 < argc) {
            eng::setAssetRoot(argv[++a]);
        } else if (!arg.empty() && arg[0] != '-') {
            scenes.push_back(arg);
        } else {
            std::fprintf(stderr, "usage: bake_navmesh [--assets DIR] [SCENE...]\n");
            return 2;
        }
    }
    if (scenes.empty()) scenes.push_back("scenes/gameplay.json");
    eng::registerEngineTypes();
    game::registerGameTypes();
    eng::loadProjectSettings();  // the layer and tag names the scenes use
    const eng::NavBuildSettings settings = eng::loadNavSettings();
    bool ok = true;
    for (const std::string& scene : scenes) ok = bakeScene(scene, settings) && ok;
    return ok ? 0 : 1;
}
