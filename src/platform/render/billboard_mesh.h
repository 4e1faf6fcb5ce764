#pragma once
// Camera-facing quads shared by billboards and particles. Every vertex of a quad sits at the quad's
// centre and carries its corner's offset in world units in the normal stream; the "billboard" shader
// pushes it along the camera's right and up axes, so a quad faces the camera plane, keeps its world size
// and needs no rebuild per camera. Colour comes from the vertex colour times the material's texture.
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/math/color.h"
#include "platform/math/geometry.h"
#include "platform/math/mat4.h"
#include "platform/render/material.h"
#include "platform/render/mesh.h"

namespace eng {

// A material float: above 0.5 the backend blends additively (source alpha, one) instead of alpha blending.
inline constexpr std::string_view kAdditiveBlend = "_Additive";

// Appends one quad centred at `centre` to a mesh being rewritten (one triangle list).
void addFacingQuad(MeshRewrite& out, Vec3 centre, Vec2 halfSize, Color color);

// A transparent "billboard" material over `texture` (white when null), additive or alpha blended.
std::shared_ptr<Material> makeFacingMaterial(std::shared_ptr<Texture> texture, bool additive, std::string name);
// A 32 x 32 white disc fading to transparent at its rim: the default particle.
std::shared_ptr<Texture> softDotTexture();

}  // namespace eng
