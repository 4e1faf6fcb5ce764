/*
 * Draws the UI's built-in sprites into pixel buffers and keeps textures and sprites in one
 * process-wide store. The store's constructor registers the built-ins, so a lookup by name has its
 * fallbacks before any other sprite is added. Textures are only appended and an id is the position
 * plus one, while sprites are found by a linear scan over their names and refer to their texture
 * by id.
 */
#include "platform/ui/ui_sprites.h"

#include <algorithm>
#include <cmath>
#include <functional>

#include "platform/core/log.h"
#include "platform/math/mathf.h"

namespace eng {
namespace {

// Alpha of a pixel from a coverage function sampled at the pixel's centre, white otherwise.
std::vector<uint8_t> drawMask(int size, const std::function<float(float x, float y)>& coverage) {
    std::vector<uint8_t> rgba(static_cast<size_t>(size * size * 4), 255);
    for (int y = 0; y < size; ++y)
        for (int x = 0; x < size; ++x)
            rgba[static_cast<size_t>((y * size + x) * 4 + 3)] = static_cast<uint8_t>(
                std::lround(mathf::clamp01(coverage(static_cast<float>(x) + 0.5f, static_cast<float>(y) + 0.5f)) * 255.0f));
    return rgba;
}

// Signed distance to a rounded square of side `size` and corner `radius`, negative inside.
float roundedSquareDistance(float x, float y, float size, float radius) {
    // Folding around the centre lets one corner stand for all four. With size 64 and radius 16,
    // the point (64, 32) gives qx = 32 - 16 = 16 and qy = -16, so the result is 16 + 0 - 16 = 0,
    // right on the edge.
    const float half = size * 0.5f;
    const float qx = std::abs(x - half) - (half - radius);
    const float qy = std::abs(y - half) - (half - radius);
    const float outside = std::hypot(std::max(qx, 0.0f), std::max(qy, 0.0f));
    return outside + std::min(std::max(qx, qy), 0.0f) - radius;
}

void addBuiltIns(UiTextureStore& store) {
    const uint32_t white = store.add("White", 4, 4, std::vector<uint8_t>(4 * 4 * 4, 255));
    // The uv stops half a texel inside the texture (0.5 / 4 = 0.125), which keeps filtering away
    // from its border.
    store.addSprite({"White", white, {0.125f, 0.125f, 0.75f, 0.75f}, {4, 4}, {}});

    std::vector<uint8_t> magenta(4 * 4 * 4, 255);
    for (size_t i = 0; i < magenta.size(); i += 4) magenta[i + 1] = 0;
    store.addSprite({"Missing", store.add("Missing", 4, 4, std::move(magenta)), {0, 0, 1, 1}, {4, 4}, {}});

    constexpr int kPanel = 64;
    constexpr float kCorner = 16;
    const uint32_t panel = store.add("RoundedPanel", kPanel, kPanel, drawMask(kPanel, [](float x, float y) {
        // Makes the edge a one-pixel ramp: half a pixel inside gives 1, on the edge 0.5, half a
        // pixel outside 0.
        return 0.5f - roundedSquareDistance(x, y, kPanel, kCorner);
    }));
    store.addSprite({"RoundedPanel", panel, {0, 0, 1, 1}, {kPanel, kPanel}, {kCorner, kCorner, kCorner, kCorner}});

    constexpr int kRing = 128;
    constexpr float kOuter = 63, kThickness = 6;
    const uint32_t ring = store.add("CircleRing", kRing, kRing, drawMask(kRing, [](float x, float y) {
        const float r = std::hypot(x - kRing * 0.5f, y - kRing * 0.5f);
        // The band is centred on radius 63 - 3 = 60 and reaches 3 to each side, from 57 to 63,
        // which leaves a pixel of the 64 for the soft rim.
        const float edge = std::abs(r - (kOuter - kThickness * 0.5f)) - kThickness * 0.5f;
        return 0.5f - edge;
    }));
    store.addSprite({"CircleRing", ring, {0, 0, 1, 1}, {kRing, kRing}, {}});
}

}  // namespace

UiTextureStore::UiTextureStore() { addBuiltIns(*this); }

uint32_t UiTextureStore::add(std::string name, int width, int height, std::vector<uint8_t> rgba) {
    auto texture = std::make_unique<UiTexture>();
    // Read before the push, so the first texture gets 1 and `find` can use id - 1 as the index.
    texture->id = static_cast<uint32_t>(textures_.size() + 1);
    texture->name = std::move(name);
    texture->width = width;
    texture->height = height;
    texture->rgba = std::move(rgba);
    textures_.push_back(std::move(texture));
    return textures_.back()->id;
}

UiTexture* UiTextureStore::find(uint32_t id) {
    return id >= 1 && id <= textures_.size() ? textures_[id - 1].get() : nullptr;
}

void UiTextureStore::addSprite(Sprite sprite) {
    for (Sprite& s : sprites_)
        if (s.name == sprite.name) {
            s = std::move(sprite);
            return;
        }
    sprites_.push_back(std::move(sprite));
}

// The reference points into `sprites_`, so it holds only until an `addSprite` makes the vector
// grow.
const Sprite& UiTextureStore::sprite(std::string_view name) {
    if (name.empty()) name = "White";
    for (const Sprite& s : sprites_)
        if (s.name == name) return s;
    if (std::find(reported_.begin(), reported_.end(), name) == reported_.end()) {
        reported_.emplace_back(name);
        log::warning("Unknown UI sprite \"" + std::string(name) + "\"; drawing the placeholder");
    }
    // Recurses just once, as the constructor added "Missing" and no sprite is ever removed.
    return sprite("Missing");
}

UiTextureStore& uiTextures() {
    static UiTextureStore store;
    return store;
}

void addCoverageSprite(std::string name, int size, const std::function<float(float x, float y)>& coverage) {
    const float px = static_cast<float>(size);
    UiTextureStore& store = uiTextures();
    // `name` is copied here because the next statement moves from it.
    const uint32_t id = store.add(name, size, size, drawMask(size, [&](float x, float y) { return coverage(x / px, y / px); }));
    store.addSprite({std::move(name), id, {0, 0, 1, 1}, {px, px}, {}});
}

}  // namespace eng
