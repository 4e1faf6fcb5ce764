#pragma once
// NavMesh: the baked, tiled walkable surface of a scene. Baked from collider geometry by our tools and
// shipped as an asset next to its scene; the game loads those bytes (or rebakes in memory).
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

    // The asset bytes: the settings baked with and every tile. Reading bad bytes logs one warning.
    std::string toBytes() const;
    static std::optional<NavMesh> fromBytes(std::string_view bytes);
    static std::optional<NavMesh> loadAsset(std::string_view relativePath);

    const NavBuildSettings& settings() const;
    int tileCount() const;
    int polygonCount() const;

    // Internal to the navigation package.
    detail::NavMeshData& data() const { return *data_; }

private:
    std::unique_ptr<detail::NavMeshData> data_;
};

}  // namespace eng
