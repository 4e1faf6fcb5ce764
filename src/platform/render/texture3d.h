#pragma once
// RGBA8 volume textures made at run time (colour-grading cubes): texel (x, y, z) is pixels[x + width ×
// (y + height × z)], and texture coordinate (0, 0, 0) is the corner of texel (0, 0, 0). Sampling is
// trilinear within the volume, clamped on every axis, with no mipmaps. The pixels stay on the CPU.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/math/color.h"

namespace eng {

struct Texture3D : std::enable_shared_from_this<Texture3D> {
    std::string name = "Texture3D";
    int width = 0;
    int height = 0;
    int depth = 0;
    std::vector<Color32> pixels;  // width * height * depth, x fastest, then y, then z
    uint64_t id = 0;
    uint32_t version = 1;  // bump after changing pixels so the GPU copy is refreshed

    Color32 voxel(int x, int y, int z) const;  // clamped to the edges
};

// A volume of the given pixels; a size that does not match the pixel count logs one line and gives a
// 1 x 1 x 1 magenta volume.
std::shared_ptr<Texture3D> makeTexture3D(int width, int height, int depth, std::vector<Color32> pixels,
                                         std::string name = "Texture3D");

}  // namespace eng
