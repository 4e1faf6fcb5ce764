#pragma once
// UI textures and sprites. Textures are RGBA8 pixel buffers the renderer uploads by id (again whenever
// `revision` grows: the font atlas gains glyphs at run time). A sprite is a named rectangle of a texture
// with optional 9-slice borders. A few sprites are drawn in code at start-up, so the UI needs no image
// files: "White", "RoundedPanel", "CircleRing" and the magenta "Missing" placeholder.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/math/geometry.h"
#include "platform/math/vec.h"

namespace eng {

struct UiTexture {
    uint32_t id = 0;
    std::string name;
    int width = 0;
    int height = 0;
    std::vector<uint8_t> rgba;  // rows bottom to top, 4 bytes a pixel
    uint32_t revision = 1;
};

struct Sprite {
    std::string name;
    uint32_t textureId = 0;
    Rect uv{0, 0, 1, 1};
    Vec2 pixelSize{1, 1};
    Vec4 border{};  // 9-slice borders in pixels: left, bottom, right, top
};

class UiTextureStore {
public:
    UiTextureStore();
    // Adds a texture and gives its id (ids start at 1).
    uint32_t add(std::string name, int width, int height, std::vector<uint8_t> rgba);
    UiTexture* find(uint32_t id);
    const std::vector<std::unique_ptr<UiTexture>>& all() const { return textures_; }

    void addSprite(Sprite sprite);  // replaces a sprite of the same name
    // The named sprite; an empty name is "White"; an unknown one logs one line (once per name) and
    // gives "Missing".
    const Sprite& sprite(std::string_view name);

private:
    std::vector<std::unique_ptr<UiTexture>> textures_;
    std::vector<Sprite> sprites_;
    std::vector<std::string> reported_;
};

// The process's UI textures (the built-in sprites and the font atlas live here).
UiTextureStore& uiTextures();

// Adds a white `size` x `size` sprite drawn in code: its alpha is `coverage` (0..1) sampled at each
// pixel's centre, x and y in 0..1 from the lower-left corner.
void addCoverageSprite(std::string name, int size, const std::function<float(float x, float y)>& coverage);

}  // namespace eng
