#pragma once
// The UI overlay pass of the GL renderer: draws a UiDrawList over the finished 3D frame in list order,
// alpha blended, without depth, in pixels with the origin at the bottom-left. Mask batches edit the
// stencil (colour off, see-through texels dropped); drawing batches pass where the stencil compares with
// their reference as they say (equal, not equal or always). UI textures are uploaded from uiTextures() by id and uploaded again when their revision grows.
// In the linear colour space the UI is drawn in linear light like the rest of the frame: its textures are
// stored as sRGB and its vertex colours decoded.
// The GL context must be current for every call, destruction included.
#include <cstdint>
#include <unordered_map>
#include <vector>

namespace eng {
struct UiDrawList;
}

namespace eng::detail {

class GlUiPass {
public:
    GlUiPass() = default;
    ~GlUiPass();
    GlUiPass(const GlUiPass&) = delete;
    GlUiPass& operator=(const GlUiPass&) = delete;

    // `program` is the linked "ui" shader; `whiteTexture` stands in for texture id 0; `rawTextures` are
    // the GL textures of the list's raw textures, in its order. Leaves the state the 3D passes expect:
    // depth test and culling on, blending and stencil off, colour writes on.
    void draw(const UiDrawList& list, int width, int height, unsigned program, unsigned whiteTexture,
              const std::vector<unsigned>& rawTextures);
    void setLinear(bool linear) { linear_ = linear; }

private:
    struct GpuTexture {
        unsigned id = 0;
        uint32_t revision = 0;
        bool srgb = false;
    };

    unsigned texture(uint32_t id, unsigned whiteTexture);
    bool valid(const UiDrawList& list);

    unsigned vao_ = 0, vbo_ = 0, ibo_ = 0;
    std::unordered_map<uint32_t, GpuTexture> textures_;
    bool linear_ = false;
    bool reportedBadList_ = false;
    bool reportedBadTexture_ = false;
};

}  // namespace eng::detail
