#pragma once
// A scene's navigation asset: baked by tools/bake_navmesh next to the scene file and loaded with the scene.
//
// Whether the asset still matches its scene is decided by a content hash stored in the asset, not by file
// times: packaged and checked-out files carry no trustworthy times (an Android package gives every asset
// the same one, a git checkout the time of the checkout), while the hash of the scene's text, the
// templates with colliders it names and the bake settings changes whenever a bake could come out
// different.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "platform/nav/nav_mesh.h"

namespace eng {

class World;

// "scenes/gameplay.json" -> "scenes/gameplay.navmesh".
std::string navMeshAssetPathFor(std::string_view scenePath);

// The bake settings of the project (settings/navigation.json: agentRadius, agentHeight, maxClimb, maxSlope,
// cellSize, cellHeight, tileSize). A missing or malformed file logs one line and gives the defaults.
NavBuildSettings loadNavSettings(std::string_view path = "settings/navigation.json");

// A 64-bit FNV-1a hash of the scene file, of every template file it names (and those they name) that has
// colliders, and of the settings. Nothing when the scene file cannot be read.
std::optional<uint64_t> navSourceHash(std::string_view scenePath, const NavBuildSettings& settings);

// Bakes the world's static colliders (navInputFromWorld) and stamps the mesh with `sourceHash`.
std::optional<NavMesh> bakeWorldNavMesh(const World& world, const NavBuildSettings& settings, uint64_t sourceHash);

// What bake_navmesh does for one scene file: loads it into a world of its own (which has navigation
// already, so the scene's NavMeshSurface stays idle), bakes it and stamps it with the scene's hash.
std::optional<NavMesh> bakeSceneFile(std::string_view scenePath, const NavBuildSettings& settings);

// The mesh of a scene already loaded into `world`: the asset when its hash matches the scene; otherwise
// (missing, unreadable or baked from other content) a bake in memory, announced by one warning.
std::optional<NavMesh> loadSceneNavMesh(const World& world, std::string_view scenePath, const NavBuildSettings& settings);

}  // namespace eng
