#pragma once
// Small scene helpers shared by the renderer tests: a world with cameras, lights and cubes.
#include <memory>
#include <string>

#include "platform/core/files.h"
#include "platform/render/camera.h"
#include "platform/render/light.h"
#include "platform/render/material.h"
#include "platform/render/mesh_renderer.h"
#include "platform/render/primitives.h"
#include "platform/render/render_system.h"
#include "platform/scene/world.h"

namespace test {

inline eng::Camera& addCamera(eng::World& world, eng::Vec3 position, eng::Vec3 lookAt = {0, 0, 0},
                              std::string name = "Camera") {
    eng::GameObject& o = world.createObject(std::move(name));
    o.transform().setPosition(position);
    o.transform().lookAt(lookAt);
    return *o.addComponent<eng::Camera>();
}

inline eng::MeshRenderer& addCube(eng::World& world, std::string name, eng::Vec3 position,
                                  std::shared_ptr<eng::Material> material, int layer = 0) {
    eng::GameObject& o = world.createObject(std::move(name));
    o.transform().setPosition(position);
    o.setLayer(layer);
    auto* r = o.addComponent<eng::MeshRenderer>();
    static const std::shared_ptr<eng::Mesh> cube = eng::makeCubeMesh();
    r->mesh = cube;
    r->setMaterial(std::move(material));
    return *r;
}

inline std::shared_ptr<eng::Material> coloured(eng::Color c, std::string shader = "lit", std::string name = "Material") {
    auto m = std::make_shared<eng::Material>(std::move(shader), std::move(name));
    m->setColor(c);
    return m;
}

// Points the asset root at the source tree's assets for one test, so shaders are found wherever the
// test binary runs.
class SourceAssets {
public:
    SourceAssets() : previous_(eng::assetRoot()) { eng::setAssetRoot(std::string(METRO_SOURCE_DIR) + "/assets"); }
    ~SourceAssets() { eng::setAssetRoot(previous_); }
    SourceAssets(const SourceAssets&) = delete;
    SourceAssets& operator=(const SourceAssets&) = delete;

private:
    std::string previous_;
};

}  // namespace test
