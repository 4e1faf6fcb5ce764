// Picking rays through screen points: each ray is the way back from worldToScreenPoint, for perspective,
// orthographic (mirrored too), viewport-rect and turned cameras.
#include <gtest/gtest.h>

#include <ostream>

#include "platform/core/app_services.h"
#include "platform/math/quat.h"
#include "platform/render/camera.h"
#include "platform/scene/world.h"

namespace {

using eng::Vec3;

// A negative orthographicSize mirrors the view, and viewport is given as fractions of the screen.
struct RayCase {
    const char* name;
    bool orthographic;
    float orthographicSize;
    eng::Rect viewport;
    Vec3 cameraEuler;
};

// These names contain spaces and commas, which gtest test names may not, so they appear only as
// the printed parameter.
void PrintTo(const RayCase& c, std::ostream* os) { *os << c.name; }

class CameraRay : public testing::TestWithParam<RayCase> {
protected:
    // The screen size is global state that the camera's pixel mapping depends on, so it is fixed
    // here and put back afterwards.
    void SetUp() override { eng::setScreenSize(800, 600); }
    void TearDown() override { eng::setScreenSize(saved.width, saved.height); }

    // Initialized when the fixture is constructed, before SetUp changes the size.
    eng::ScreenInfo saved = eng::screen();
    eng::World world;
};

TEST_P(CameraRay, PassesThroughThePointsSeenThereFromTheNearPlane) {
    const RayCase& c = GetParam();
    eng::GameObject& o = world.createObject("Camera");
    o.transform().setPositionAndRotation({1, 2, -8}, eng::euler(c.cameraEuler));
    auto& camera = *o.addComponent<eng::Camera>();
    camera.orthographic = c.orthographic;
    camera.orthographicSize = c.orthographicSize;
    camera.rect = c.viewport;
    const Vec3 forward = o.transform().forward();
    // Points in the camera's own space, at depths 10, 6 and 20 in front of it and off to different
    // sides.
    for (Vec3 local : {Vec3{0, 0, 10}, Vec3{2, -1, 6}, Vec3{-3, 2.5f, 20}}) {
        const Vec3 point = o.transform().transformPoint(local);
        const Vec3 screen = camera.worldToScreenPoint(point);
        float length = 0;
        const eng::Ray ray = camera.screenPointToRay({screen.x, screen.y}, &length);
        // Projects the point onto the ray; if the ray really passes through it, the position at
        // that distance is the point itself.
        const float along = dot(point - ray.origin, ray.direction);
        EXPECT_LT(eng::distance(ray.getPoint(along), point), 1e-3f) << "local " << local.x << ", " << local.y;
        // Measures depth along the camera's forward axis, not distance from the camera, so it also
        // holds for slanted rays and for orthographic rays that start off-centre.
        EXPECT_NEAR(dot(ray.origin - o.transform().position(), forward), camera.nearClipPlane, 1e-3f);
        EXPECT_GT(dot(ray.direction, forward), 0);
        // Reaches the far plane.
        EXPECT_NEAR(dot(ray.getPoint(length) - o.transform().position(), forward), camera.farClipPlane, 0.05f);
    }
}

// On the 800 by 600 screen, the right half covers x from 400 to 800 and the quarter is 400 by 300
// pixels. An offset or scale missing from either direction of the mapping would shift the ray off
// its point.
INSTANTIATE_TEST_SUITE_P(Cases, CameraRay,
                         testing::Values(RayCase{"perspective", false, 5, {0, 0, 1, 1}, {}},
                                         RayCase{"perspective, turned", false, 5, {0, 0, 1, 1}, {20, -35, 10}},
                                         RayCase{"perspective in the right half", false, 5, {0.5f, 0, 0.5f, 1}, {0, 30, 0}},
                                         RayCase{"orthographic", true, 5, {0, 0, 1, 1}, {10, 0, 0}},
                                         RayCase{"orthographic, mirrored", true, -5, {0, 0, 1, 1}, {90, 0, 0}},
                                         RayCase{"orthographic in the lower quarter", true, 4, {0, 0, 0.5f, 0.5f}, {}}));

}  // namespace
