/*
 * Registers the component while it is enabled, and works out the material for a submesh and the
 * mesh's box in world space.
 */
#include "platform/render/mesh_renderer.h"

#include <cmath>

#include "platform/render/enabled_list.h"
#include "platform/scene/transform.h"

namespace eng {

void MeshRenderer::onEnable() { detail::addEnabled(this); }

void MeshRenderer::onDisable() {
    detail::removeEnabled(this);
    // Without this, isVisible() would keep the last frame's answer after disabling.
    visible_ = false;
}

void MeshRenderer::setMaterial(std::shared_ptr<Material> m) {
    if (materials.empty())
        materials.push_back(std::move(m));
    else
        materials.front() = std::move(m);
}

Material* MeshRenderer::materialFor(int submesh) const {
    if (materials.empty() || submesh < 0) return nullptr;
    const auto i = static_cast<std::size_t>(submesh);
    // With two materials, submesh 5 gets materials[1]; a null entry comes back as null.
    return (i < materials.size() ? materials[i] : materials.back()).get();
}

Bounds MeshRenderer::worldBounds() const {
    const Mat4& m = transform().localToWorldMatrix();
    if (!mesh) return {translationOf(m), {}};
    return transformBounds(m, mesh->bounds());
}

}  // namespace eng
