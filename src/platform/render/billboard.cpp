/*
 * Brings a billboard's quad and material up to date with its public fields when the renderer asks
 * for them, and keeps the component in the enabled list that the frame builder walks.
 */
#include "platform/render/billboard.h"

#include <algorithm>

#include "platform/render/enabled_list.h"
#include "platform/scene/transform.h"

namespace eng {

void Billboard::onEnable() { detail::addEnabled(this); }

void Billboard::onDisable() {
    detail::removeEnabled(this);
    // The frame builder resets this flag only for listed billboards, so one leaving the list must
    // clear it itself.
    visible_ = false;
}

const Mesh& Billboard::mesh() {
    // builtSize_ starts negative, so the first request for a billboard with a positive size builds
    // the quad.
    if (size == builtSize_ && color == builtColor_) return *mesh_;
    builtSize_ = size;
    builtColor_ = color;
    {
        MeshRewrite out(*mesh_);
        addFacingQuad(out, {}, size * 0.5f, color);
    }
    mesh_->name = "Billboard";
    return *mesh_;
}

const Material& Billboard::drawMaterial() {
    // The made material is also stored in the public field, so later calls find the two equal and
    // keep refreshing it.
    if (!material) material = ownMaterial_ = makeFacingMaterial(nullptr, additive, "Billboard");
    if (material == ownMaterial_) {  // follows the settings; a material set from outside is left alone
        ownMaterial_->setTexture("_MainTex", texture);
        ownMaterial_->setFloat(kAdditiveBlend, additive ? 1.0f : 0.0f);
    }
    return *material;
}

Mat4 Billboard::drawMatrix() const { return Mat4::translate(transform().position()); }

Bounds Billboard::worldBounds() const {
    const float reach = std::max(size.x, size.y) * 0.5f;
    return {transform().position(), Vec3::one() * reach};
}

}  // namespace eng
