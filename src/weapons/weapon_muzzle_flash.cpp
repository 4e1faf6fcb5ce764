/*
 * Builds the star mesh of a muzzle flash and fades it. awake() runs first: it puts the mesh and an
 * unlit material on the object's renderer and notes the light's starting intensity. Each update()
 * then adds to the age, turns it into a share of flash time left, and applies that one share to
 * both light and scale until it reaches zero.
 */
#include "weapons/weapon_muzzle_flash.h"

#include <cmath>
#include <cstdint>
#include <vector>

#include "platform/math/mathf.h"
#include "platform/math/vec.h"
#include "platform/render/light.h"
#include "platform/render/material.h"
#include "platform/render/mesh.h"
#include "platform/render/mesh_renderer.h"
#include "platform/scene/object.h"
#include "platform/scene/transform.h"
#include "platform/time/time.h"

namespace game {

namespace {

constexpr int kStarPoints = 5;
// With the default StarSize of 0.08 the notches between tips lie at 0.032.
constexpr float kInnerRadiusShare = 0.4f;

}  // namespace

std::shared_ptr<eng::Mesh> buildMuzzleStarMesh(int points, float outer, float inner) {
    std::vector<eng::Vec3> positions, normals;
    std::vector<uint32_t> indices;
    // `side` and `up` span the star's plane; the star looks along the third axis.
    const auto star = [&](eng::Vec3 side, eng::Vec3 up) {
        const eng::Vec3 facing = eng::cross(side, up);
        // Taken before the centre is pushed, so a later star's indices start after the earlier
        // vertices: with 5 points, at 0, 11 and 22.
        const auto centre = static_cast<uint32_t>(positions.size());
        positions.push_back({});
        normals.push_back(facing);
        const int tips = points * 2;
        for (int i = 0; i < tips; ++i) {
            const float angle = static_cast<float>(i) * 2 * eng::mathf::kPi / static_cast<float>(tips);
            const float radius = i % 2 == 0 ? outer : inner;
            positions.push_back((side * std::cos(angle) + up * std::sin(angle)) * radius);
            normals.push_back(facing);
        }
        for (int i = 0; i < tips; ++i) {
            const uint32_t a = centre + 1 + static_cast<uint32_t>(i);
            // The remainder closes the ring: for i = 9 of 10 the next rim vertex is number 0
            // again.
            const uint32_t b = centre + 1 + static_cast<uint32_t>((i + 1) % tips);
            for (uint32_t k : {centre, a, b, centre, b, a}) indices.push_back(k);  // both faces
        }
    };
    star(eng::Vec3::right(), eng::Vec3::up());       // facing along the muzzle
    star(eng::Vec3::forward(), eng::Vec3::up());     // seen from the side
    star(eng::Vec3::right(), eng::Vec3::forward());  // seen from above
    auto mesh = std::make_shared<eng::Mesh>();
    mesh->name = "MuzzleStar";
    mesh->setPositions(std::move(positions));
    mesh->setNormals(std::move(normals));
    mesh->setTriangles(std::move(indices));
    return mesh;
}

void MuzzleFlash::awake() {
    eng::MeshRenderer* renderer = getComponent<eng::MeshRenderer>();
    if (!renderer) renderer = gameObject().addComponent<eng::MeshRenderer>();
    renderer->mesh = buildMuzzleStarMesh(kStarPoints, StarSize, StarSize * kInnerRadiusShare);
    auto material = std::make_shared<eng::Material>("unlit", "MuzzleFlash");
    material->setColor(StarColor);
    renderer->setMaterial(std::move(material));
    // update() overwrites the intensity, so the fade must scale this saved value or it would
    // compound each frame.
    if (const eng::Light* light = getComponent<eng::Light>()) startIntensity_ = light->intensity;
}

void MuzzleFlash::update() {
    age_ += eng::Time::deltaTime();
    // At age 0.02 of 0.05 s, 0.6 is left; a zero or negative duration skips the division and ends
    // the flash at once.
    const float left = FlashSeconds > 0 ? eng::mathf::clamp01(1 - age_ / FlashSeconds) : 0;
    if (eng::Light* light = getComponent<eng::Light>()) light->intensity = startIntensity_ * left;
    transform().setLocalScale(eng::Vec3::one() * left);
    // clamp01 gives exactly 0 once time is up, so the equality test is reliable.
    if (left == 0) setEnabled(false);
}

}  // namespace game
