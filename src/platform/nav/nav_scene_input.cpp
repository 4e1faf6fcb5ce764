#include "platform/nav/nav_scene_input.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <vector>

#include "platform/nav/navigation_static.h"
#include "platform/physics/character_controller.h"
#include "platform/physics/collider.h"
#include "platform/physics/wheel_collider.h"
#include "platform/scene/object.h"
#include "platform/scene/transform.h"
#include "platform/scene/world.h"

namespace eng {

namespace {

// Round shapes become this many segments around and this many rings per half: coarse, since Recast
// voxelises them at the cell size anyway.
constexpr int kSegments = 8;
constexpr int kHalfRings = 3;

// Where a collider's shape sits: its object's world pose, sizes scaled by the world scale (as the physics
// engine builds it).
struct ShapePose {
    Vec3 position;
    Quat rotation;
    Vec3 scale;
    Vec3 toWorld(const Vec3& local) const { return position + rotation * eng::scale(local, scale); }
};

Vec3 absolute(const Vec3& v) { return {std::fabs(v.x), std::fabs(v.y), std::fabs(v.z)}; }

class Builder {
public:
    Builder(NavBuildInput& in, int area) : in_(in), area_(area) {}

    int vertex(const Vec3& world) {
        in_.vertices.push_back(world);
        return static_cast<int>(in_.vertices.size()) - 1;
    }
    void triangle(int a, int b, int c) {
        in_.indices.insert(in_.indices.end(), {a, b, c});
        in_.areas.push_back(area_);
    }

    // A solid that blocks is also cut out of the ground as a box, or Recast would find walkable floor
    // inside it (its surface triangles alone leave the inside of a tall building empty and tall enough to
    // walk).
    void solid(const Vec3& center, const Quat& rotation, const Vec3& halfExtents) {
        if (area_ == kNavAreaNotWalkable) in_.boxes.push_back({center, halfExtents, rotation});
    }

    void box(const ShapePose& pose, const Vec3& center, const Vec3& size) {
        solid(pose.toWorld(center), pose.rotation, scale(size, absolute(pose.scale)) * 0.5f);
        const int base = static_cast<int>(in_.vertices.size());
        for (int i = 0; i < 8; ++i)
            vertex(pose.toWorld(center + scale(size * 0.5f, {i & 1 ? 1.f : -1.f, i & 2 ? 1.f : -1.f, i & 4 ? 1.f : -1.f})));
        // Corner bits: 1 = +x, 2 = +y, 4 = +z. Two triangles per face.
        static constexpr std::array<std::array<int, 4>, 6> kFaces{{
            {0, 2, 6, 4}, {1, 5, 7, 3}, {0, 4, 5, 1}, {2, 3, 7, 6}, {0, 1, 3, 2}, {4, 6, 7, 5}}};
        for (const auto& f : kFaces) {
            triangle(base + f[0], base + f[1], base + f[2]);
            triangle(base + f[0], base + f[2], base + f[3]);
        }
    }

    // A sphere (halfLength 0) or a capsule: two half spheres `halfLength` apart along `axis` (world). A
    // blocking one cuts the box around it.
    void round(const Vec3& center, const Quat& rotation, const Vec3& axis, float radius, float halfLength) {
        const Vec3 localAxis = inverse(rotation) * axis;
        solid(center, rotation, Vec3{radius, radius, radius} + absolute(localAxis) * halfLength);
        const Vec3 side = std::fabs(axis.y) < 0.9f ? normalize(cross(axis, Vec3{0, 1, 0})) : Vec3{1, 0, 0};
        const Vec3 other = cross(axis, side);
        const int bottom = vertex(center - axis * (halfLength + radius));
        const int firstRing = static_cast<int>(in_.vertices.size());
        const int rings = 2 * kHalfRings;
        for (int r = 0; r < rings; ++r) {
            // Lower half: latitudes below and at the equator; upper half: at and above it.
            const bool upper = r >= kHalfRings;
            const int step = upper ? r - kHalfRings : r + 1;
            const float latitude = mathf::kPi * 0.5f * static_cast<float>(step) / kHalfRings - (upper ? 0 : mathf::kPi * 0.5f);
            const Vec3 ringCenter = center + axis * (std::sin(latitude) * radius + (upper ? halfLength : -halfLength));
            const float ringRadius = std::cos(latitude) * radius;
            for (int s = 0; s < kSegments; ++s) {
                const float angle = 2 * mathf::kPi * static_cast<float>(s) / kSegments;
                vertex(ringCenter + (side * std::cos(angle) + other * std::sin(angle)) * ringRadius);
            }
        }
        const int top = vertex(center + axis * (halfLength + radius));
        auto at = [&](int ring, int s) { return firstRing + ring * kSegments + (s % kSegments); };
        for (int s = 0; s < kSegments; ++s) {
            triangle(bottom, at(0, s + 1), at(0, s));
            for (int r = 0; r + 1 < rings; ++r) {
                triangle(at(r, s), at(r, s + 1), at(r + 1, s + 1));
                triangle(at(r, s), at(r + 1, s + 1), at(r + 1, s));
            }
            triangle(top, at(rings - 1, s), at(rings - 1, s + 1));
        }
    }

    void mesh(const ShapePose& pose, const Vec3& center, const MeshCollider& m) {
        const int base = static_cast<int>(in_.vertices.size());
        for (const Vec3& v : m.vertices()) vertex(pose.toWorld(center + v));
        const std::vector<uint32_t>& idx = m.indices();
        for (size_t i = 0; i + 2 < idx.size(); i += 3) {
            if (std::max({idx[i], idx[i + 1], idx[i + 2]}) >= m.vertices().size()) continue;  // physics refuses it too
            triangle(base + static_cast<int>(idx[i]), base + static_cast<int>(idx[i + 1]), base + static_cast<int>(idx[i + 2]));
        }
    }

private:
    NavBuildInput& in_;
    int area_;
};

bool bakes(const Collider& c) {
    return c.enabled() && !c.isTrigger() && !c.attachedRigidbody() && !dynamic_cast<const CharacterController*>(&c) &&
           !dynamic_cast<const WheelCollider*>(&c);
}

int areaOf(const Transform& t) {
    for (const Transform* at = &t; at; at = at->parent())
        if (const NavigationStatic* marker = at->gameObject().getComponent<NavigationStatic>(); marker && marker->enabled())
            return marker->area;
    return kNavAreaNotWalkable;
}

void addCollider(const Collider& c, NavBuildInput& in) {
    const Transform& t = c.transform();
    const ShapePose pose{t.position(), t.rotation(), t.lossyScale()};
    const Vec3 s = absolute(pose.scale);
    Builder out(in, areaOf(t));
    if (const auto* box = dynamic_cast<const BoxCollider*>(&c)) {
        out.box(pose, c.center(), box->size());
    } else if (const auto* sphere = dynamic_cast<const SphereCollider*>(&c)) {
        out.round(pose.toWorld(c.center()), pose.rotation, {0, 1, 0}, sphere->radius() * std::max({s.x, s.y, s.z}), 0);
    } else if (const auto* capsule = dynamic_cast<const CapsuleCollider*>(&c)) {
        const int axis = std::clamp(capsule->direction(), 0, 2);
        const float r = capsule->radius() * std::max(s[(axis + 1) % 3], s[(axis + 2) % 3]);
        const float half = std::max(0.0f, capsule->height() * s[axis] * 0.5f - r);
        Vec3 local{};
        local[axis] = 1;
        out.round(pose.toWorld(c.center()), pose.rotation, normalize(pose.rotation * local), r, half);
    } else if (const auto* mesh = dynamic_cast<const MeshCollider*>(&c)) {
        out.mesh(pose, c.center(), *mesh);
    }
}

}  // namespace

NavBuildInput navInputFromWorld(const World& world) {
    NavBuildInput in;
    std::vector<Collider*> colliders;
    for (const auto& object : world.objects()) {
        if (!object->activeInHierarchy()) continue;
        colliders.clear();
        object->getComponents<Collider>(colliders);
        for (const Collider* c : colliders)
            if (bakes(*c)) addCollider(*c, in);
    }
    return in;
}

}  // namespace eng
