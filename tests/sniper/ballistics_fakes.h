#pragma once
// Shared pieces of the ballistics tests: the drag fits of the source tree, and a fake firing range of
// walls across the line of fire that answers rays like the physics scene does (a ray starting inside
// a wall does not hit that wall).
#include "platform/core/files.h"
#include "sniper/ballistics/drag_fits.h"
#include "sniper/ballistics/ray_query.h"

#include <string>
#include <vector>

namespace test {

// Loads the game's drag table from the source tree's assets, whatever the asset root is now.
inline void useSourceDragFits() {
    const std::string saved = eng::assetRoot();
    eng::setAssetRoot(std::string(METRO_SOURCE_DIR) + "/assets");
    game::reloadDragFitTable();
    eng::setAssetRoot(saved);
}

// A wall filling the x-y plane between two forward distances.
struct Wall {
    double nearZ = 0;
    double farZ = 0;
    const game::BallisticSurfaceSettings* surface = nullptr;  // null: plain, stops the bullet
    bool bulletTimeTarget = false;
    eng::Handle object;
};

class FakeRange final : public game::RayQuery {
public:
    std::vector<Wall> walls;

    Wall& add(double nearZ, double thickness, const game::BallisticSurfaceSettings* surface = nullptr) {
        Wall wall;
        wall.nearZ = nearZ;
        wall.farZ = nearZ + thickness;
        wall.surface = surface;
        wall.object = {static_cast<uint32_t>(walls.size()) + 1, 1};
        walls.push_back(wall);
        return walls.back();
    }

    bool cast(const game::Vec3d& origin, const game::Vec3d& direction, double length,
              game::RayHit& hit) const override {
        return game::castNearest(walls, &hitWall, origin, direction, length, hit);
    }

    std::size_t castAll(const game::Vec3d& origin, const game::Vec3d& direction, double length,
                        std::span<game::RayHit> hits) const override {
        return game::castEvery(walls, &hitWall, origin, direction, length, hits);
    }

private:
    static bool hitWall(const Wall& wall, const game::Vec3d& origin, const game::Vec3d& direction, double length,
                        game::RayHit& hit) {
        double faceZ = 0;
        double normalZ = 0;
        if (origin.z < wall.nearZ && direction.z > 0) {
            faceZ = wall.nearZ;
            normalZ = -1;
        } else if (origin.z > wall.farZ && direction.z < 0) {
            faceZ = wall.farZ;
            normalZ = 1;
        } else {
            return false;
        }
        const double along = (faceZ - origin.z) / direction.z;
        if (along > length) return false;
        hit.point = origin + direction * along;
        hit.normal = {0, 0, normalZ};
        hit.distance = along;
        hit.object = wall.object;
        hit.surface = wall.surface;
        hit.activeBulletTimeTarget = wall.bulletTimeTarget;
        return true;
    }
};

}  // namespace test
