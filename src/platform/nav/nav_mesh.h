#pragma once
// NavMesh: the baked, tiled walkable surface of a scene. Baked from collider geometry by our tools and
// shipped as an asset next to its scene; the game loads those bytes (or rebakes in memory).
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "platform/nav/nav_types.h"

namespace eng {

namespace detail {
struct NavMeshData;
}

class NavMesh {
public:
    NavMesh();
    ~NavMesh();
    NavMesh(NavMesh&&) noexcept;
    NavMesh& operator=(NavMesh&&) noexcept;

    // Bakes the geometry into square tiles of settings.tileSize cells, so large areas (a 1 km city) fit.
    // Bad settings or geometry log one line and give nothing; geometry with no walkable ground gives an
    // empty mesh.
    static std::optional<NavMesh> bake(const NavBuildInput& input, const NavBuildSettings& settings);

    // The asset bytes: the source hash, the settings baked with and every tile. Reading bad bytes logs
    // one warning.
    std::string toBytes() const;
    static std::optional<NavMesh> fromBytes(std::string_view bytes);
    static std::optional<NavMesh> loadAsset(std::string_view relativePath);
    // The source hash stored in asset bytes, read without loading the tiles; nothing when the bytes are
    // not a mesh of this version (not logged).
    static std::optional<uint64_t> sourceHashOf(std::string_view bytes);

    // What the mesh was baked from (see navSourceHash), so a loader can tell a stale asset; 0 when unknown.
    uint64_t sourceHash() const;
    void setSourceHash(uint64_t hash);

    const NavBuildSettings& settings() const;
    int tileCount() const;
    int polygonCount() const;

    // Internal to the navigation package.
    detail::NavMeshData& data() const { return *data_; }

private:
    std::unique_ptr<detail::NavMeshData> data_;
};

}  // namespace eng
