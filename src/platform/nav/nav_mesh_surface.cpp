/*
 * Gives a world its navigation when the component wakes: it settles on a scene file, obtains that
 * scene's mesh and hands it to a NavSystem which the component owns until onDestroy. The pointer
 * stays null when there is no world, when the world already has a NavSystem, or when no scene file
 * or mesh is found, so callers of system() must expect null.
 */
#include "platform/nav/nav_mesh_surface.h"

#include <algorithm>

#include "platform/core/log.h"
#include "platform/nav/nav_scene_asset.h"
#include "platform/nav/nav_system.h"
#include "platform/scene/object.h"
#include "platform/scene/scene_manager.h"

namespace eng {

namespace {

std::string activeSceneFile() {
    const SceneManager* manager = SceneManager::current();
    if (!manager) return {};
    const auto& list = manager->buildList();
    // Entries are matched by their stored buildIndex, not by position, so the list may be in
    // another order.
    const auto it = std::find_if(list.begin(), list.end(),
                                 [&](const SceneEntry& e) { return e.buildIndex == manager->activeSceneIndex(); });
    return it == list.end() ? std::string() : it->file;
}

}  // namespace

NavMeshSurface::NavMeshSurface() = default;
NavMeshSurface::~NavMeshSurface() = default;

void NavMeshSurface::awake() {
    World* world = gameObject().world();
    if (!world || NavSystem::of(world)) return;
    const std::string file = scene.empty() ? activeSceneFile() : scene;
    if (file.empty()) {
        log::warning("NavMeshSurface \"" + gameObject().name() + "\": no scene file to load the navigation of");
        return;
    }
    std::optional<NavMesh> mesh = loadSceneNavMesh(*world, file, loadNavSettings());
    if (mesh) system_ = std::make_unique<NavSystem>(*world, std::move(*mesh));
}

void NavMeshSurface::onDestroy() { system_.reset(); }

}  // namespace eng
