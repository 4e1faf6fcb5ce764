#pragma once
// A two-bone strip for the skinned mesh tests: the object "Figure" draws a 0.5 m wide strip facing -Z from
// y = 0.5 to y = 1.5. Its bone "Upper" stands at the figure's origin and "Upper/Lower" 1 m above it; the
// strip's bottom row follows Upper, its middle row (y = 1) is shared half and half, its top row follows Lower.
#include <utility>

#include "platform/render/skinned_mesh_renderer.h"
#include "platform/scene/object.h"
#include "platform/scene/world.h"

namespace test {

inline constexpr int kStripUpperVertex = 0, kStripMiddleVertex = 2, kStripLowerVertex = 4;

inline eng::SkinnedMesh stripMesh(eng::Color color = eng::Color::white()) {
    eng::SkinnedMesh m;
    for (float y : {0.5f, 1.0f, 1.5f})
        for (float x : {-0.25f, 0.25f}) {
            m.positions.push_back({x, y, 0});
            m.normals.push_back({0, 0, -1});
            m.colors.push_back(color);
            const bool middle = y == 1.0f;
            const int bone = y < 1 ? 0 : 1;
            m.boneIndices.insert(m.boneIndices.end(), {middle ? 0 : bone, middle ? 1 : bone, 0, 0});
            m.boneWeights.insert(m.boneWeights.end(), {middle ? 0.5f : 1.0f, middle ? 0.5f : 0.0f, 0, 0});
        }
    m.triangles = {0, 2, 1, 1, 2, 3, 2, 4, 3, 3, 4, 5};
    m.bones = {"Upper", "Upper/Lower"};
    m.bindPoses = {{{0, 0, 0}}, {{0, 1, 0}}};
    m.prepare("Strip");
    return m;
}

struct SkinnedStrip {
    eng::GameObject& figure;
    eng::GameObject& upper;
    eng::GameObject& lower;
    eng::SkinnedMeshRenderer& renderer;
};

inline SkinnedStrip addSkinnedStrip(eng::World& world, eng::Color color = eng::Color::white()) {
    eng::GameObject& figure = world.createObject("Figure");
    eng::GameObject& upper = world.createObject("Upper", &figure.transform());
    eng::GameObject& lower = world.createObject("Lower", &upper.transform());
    lower.transform().setLocalPosition({0, 1, 0});
    auto* r = figure.addComponent<eng::SkinnedMeshRenderer>();
    r->mesh = eng::Asset<eng::SkinnedMesh>::create(stripMesh(color));
    r->bones = {&upper, &lower};
    return {figure, upper, lower, *r};
}

}  // namespace test
