/*
 * Supplies what camera-facing quads are drawn with: the vertices and triangles of each quad, a
 * transparent material, and a generated soft dot texture.
 */
#include "platform/render/billboard_mesh.h"

#include <algorithm>
#include <cmath>

namespace eng {

void addFacingQuad(MeshRewrite& out, Vec3 centre, Vec2 halfSize, Color color) {
    // Indices count from the vertices already present, so many quads can share one mesh: the
    // second quad uses 4, 5, 6 and 4, 6, 7.
    const auto first = static_cast<uint32_t>(out.positions.size());
    // Bottom-left, top-left, top-right, bottom-right: clockwise as the camera sees it, our front face.
    static constexpr float kCorners[4][2] = {{-1, -1}, {-1, 1}, {1, 1}, {1, -1}};
    for (const auto& c : kCorners) {
        out.positions.push_back(centre);
        // With a half size of (2, 1) the top-left corner stores the offset (-2, 1, 0) and the
        // texture coordinate (0, 1).
        out.normals.push_back({c[0] * halfSize.x, c[1] * halfSize.y, 0});
        out.uvs.push_back({c[0] * 0.5f + 0.5f, c[1] * 0.5f + 0.5f});
        out.colors.push_back(color);
    }
    out.indices.insert(out.indices.end(), {first, first + 1, first + 2, first, first + 2, first + 3});
}

std::shared_ptr<Material> makeFacingMaterial(std::shared_ptr<Texture> texture, bool additive, std::string name) {
    auto m = std::make_shared<Material>("billboard", std::move(name));
    m->renderQueue = kQueueTransparent;
    m->setFloat(kAdditiveBlend, additive ? 1.0f : 0.0f);
    if (texture) m->setTexture("_MainTex", std::move(texture));
    return m;
}

std::shared_ptr<Texture> softDotTexture() {
    // Built on the first call and then shared by every caller, so a change to its pixels would
    // show everywhere it is used.
    static const std::shared_ptr<Texture> dot = [] {
        constexpr int kSize = 32;
        std::vector<Color32> pixels(kSize * kSize);
        for (int y = 0; y < kSize; ++y) {
            for (int x = 0; x < kSize; ++x) {
                // Sampling at pixel centres keeps the dot symmetric: columns 0 and 31 map to
                // -0.96875 and +0.96875.
                const float dx = (static_cast<float>(x) + 0.5f) / kSize * 2 - 1;
                const float dy = (static_cast<float>(y) + 0.5f) / kSize * 2 - 1;
                // Fades linearly with distance from the middle; corner pixels lie farther out than
                // 1, and the clamp makes them fully transparent.
                const float fade = mathf::clamp01(1 - std::sqrt(dx * dx + dy * dy));
                pixels[static_cast<std::size_t>(y * kSize + x)] = {255, 255, 255,
                                                                   static_cast<uint8_t>(std::lround(fade * 255))};
            }
        }
        return makeTexture(kSize, kSize, std::move(pixels), "SoftDot");
    }();
    return dot;
}

}  // namespace eng
