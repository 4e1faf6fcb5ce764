#pragma once
// The offscreen OpenGL ES 3.0 backend wired into one world, for pixel checks of real frames. Tests skip
// where no EGL / GLES 3.0 exists at all:
//
//   void SetUp() override { if (!gl.open(world, 64, 64)) GTEST_SKIP() << test::kNoGl; }
#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>

#include "platform/core/log.h"
#include "platform/render/render_device.h"
#include "platform/render/render_system.h"
#include "platform/scene/world.h"

namespace test {

inline constexpr const char* kNoGl = "no EGL / OpenGL ES 3.0 here";

// Colour channels within `tolerance` of each other (alpha is not compared).
inline ::testing::AssertionResult near(eng::Color32 actual, eng::Color32 expected, int tolerance = 3) {
    auto off = [&](int a, int b) { return std::abs(a - b) > tolerance; };
    if (off(actual.r, expected.r) || off(actual.g, expected.g) || off(actual.b, expected.b))
        return ::testing::AssertionFailure() << "got (" << int(actual.r) << ", " << int(actual.g) << ", "
                                             << int(actual.b) << "), expected (" << int(expected.r) << ", "
                                             << int(expected.g) << ", " << int(expected.b) << ")";
    return ::testing::AssertionSuccess();
}

class OffscreenGl {
public:
    OffscreenGl() = default;
    OffscreenGl(const OffscreenGl&) = delete;
    OffscreenGl& operator=(const OffscreenGl&) = delete;
    // Declare it after the world it draws, so it lets go of the world first.
    ~OffscreenGl() {
        if (system) world_->removeSystem(*system);
    }

    // False when this machine has no offscreen GL (the caller skips).
    bool open(eng::World& world, int width, int height) {
        eng::registerRenderTypes();
        eng::LogCapture quiet;
        device = eng::createRenderDevice(eng::RenderBackendKind::Offscreen, width, height);
        if (device->kind() != eng::RenderBackendKind::Offscreen) return false;
        world_ = &world;
        system = std::make_unique<eng::RenderSystem>(world, *device);
        world.addSystem(*system);
        return true;
    }
    // The image of the last frame (rows top first).
    eng::PixelImage image() const {
        eng::PixelImage out;
        EXPECT_TRUE(device->readPixels(out));
        return out;
    }

    std::unique_ptr<eng::RenderDevice> device;
    std::unique_ptr<eng::RenderSystem> system;

private:
    eng::World* world_ = nullptr;
};

}  // namespace test
