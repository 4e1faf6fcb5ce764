// The minimap: where markers land on the map (a table over positions, turned and mirrored maps), the map
// camera following the player at the stored height, zoom, the big-map toggle and removing markers at once
// or after a fade, read from the UI draw list.
#include <gtest/gtest.h>

#include <ostream>
#include <vector>

#include "platform/core/log.h"
#include "platform/core/prefs.h"
#include "platform/minimap/map_placement.h"
#include "platform/minimap/minimap.h"
#include "platform/minimap/minimap_icons.h"
#include "platform/minimap/minimap_marker.h"
#include "platform/minimap/minimap_types.h"
#include "platform/render/camera.h"
#include "platform/render/render_system.h"
#include "platform/scene/project_settings.h"
#include "platform/scene/scene_loader.h"
#include "platform/ui/canvas.h"
#include "platform/ui/ui_sprites.h"
#include "ui_test_scene.h"

namespace {

using eng::Vec2;
using eng::Vec3;

// --- Placement -------------------------------------------------------------------------------------------

struct PlacementCase {
    const char* name;
    float mapYaw;        // the map's up, degrees from north (+z) toward east (+x)
    float halfView;      // orthographic size; negative mirrors the map
    Vec3 world;          // the marker, seen from above the origin
    Vec3 forward;        // its facing
    float rim;           // 0: square map
    Vec2 expected;       // on the map image, -1..1
    float heading;       // degrees clockwise from the map's up
    bool onRim, visible;
};
// GoogleTest finds this overload through the argument's namespace and prints the case name in
// failures, in place of a dump of the struct's bytes.
void PrintTo(const PlacementCase& c, std::ostream* os) { *os << c.name; }

class MinimapPlacement : public testing::TestWithParam<PlacementCase> {};

// Builds a real camera above the origin and passes its combined matrix to the placement function,
// so the result depends on the camera's own conventions as well as on the placement arithmetic.
TEST_P(MinimapPlacement, PlacesMarkersThroughTheMapCamerasView) {
    const PlacementCase& c = GetParam();
    eng::World world;
    eng::GameObject& o = world.createObject("Map Camera");
    // A pitch of 90 degrees looks straight down, and the yaw then decides which compass direction
    // is up on the map.
    o.transform().setPositionAndRotation({0, 100, 0}, eng::euler(90, c.mapYaw, 0));
    auto* camera = o.addComponent<eng::Camera>();
    camera->orthographic = true;
    camera->orthographicSize = c.halfView;
    // With an aspect of 1 the half view applies to both map axes: 25 m east with a half view of 50
    // lands at 0.5. The view matrix is on the right because it is applied to the point first.
    const eng::Mat4 viewProjection = camera->projectionMatrix(1) * camera->worldToCameraMatrix();
    const eng::MapPlacement p = eng::placeOnMap(viewProjection, c.world, c.forward, c.rim);
    EXPECT_NEAR(p.position.x, c.expected.x, 1e-3f);
    EXPECT_NEAR(p.position.y, c.expected.y, 1e-3f);
    EXPECT_NEAR(p.heading, c.heading, 1e-2f);
    EXPECT_EQ(p.onRim, c.onRim);
    EXPECT_EQ(p.visible, c.visible);
}

const Vec3 kNorth{0, 0, 1}, kEast{1, 0, 0};

// On a round map a marker outside is pulled in along its own direction: (100, 100) maps to (2, 2),
// and a rim of 0.9 gives 0.9 / sqrt(2) = 0.6364 on each axis. With the map turned 90 degrees east
// is up and south is right, so a north-facing marker has heading -90. A negative half view flips
// both axes: (25, 10) becomes (-0.5, -0.2). With a rim of 0 the position is left at 1.2 and the
// marker is reported as not visible.
INSTANTIATE_TEST_SUITE_P(
    Cases, MinimapPlacement,
    testing::Values(
        PlacementCase{"centre", 0, 50, {0, 0, 0}, kNorth, 0.9f, {0, 0}, 0, false, true},
        PlacementCase{"east_is_right", 0, 50, {25, 0, 0}, kEast, 0.9f, {0.5f, 0}, 90, false, true},
        PlacementCase{"north_is_up", 0, 50, {0, -30, 25}, kNorth, 0.9f, {0, 0.5f}, 0, false, true},
        PlacementCase{"outside_east_on_the_rim", 0, 50, {200, 0, 0}, kNorth, 0.9f, {0.9f, 0}, 0, true, true},
        PlacementCase{"outside_corner_on_the_rim", 0, 50, {100, 0, 100}, kNorth, 0.9f, {0.6364f, 0.6364f}, 0, true,
                      true},
        PlacementCase{"turned_map_east_is_up", 90, 50, {25, 0, 0}, kEast, 0.9f, {0, 0.5f}, 0, false, true},
        PlacementCase{"turned_map_north_is_left", 90, 50, {0, 0, 25}, kEast, 0.9f, {-0.5f, 0}, 0, false, true},
        PlacementCase{"turned_map_outside_on_the_rim", 90, 50, {0, 0, -400}, kNorth, 0.9f, {0.9f, 0}, -90, true,
                      true},
        PlacementCase{"mirrored_map", 0, -50, {25, 0, 10}, kEast, 0.9f, {-0.5f, -0.2f}, -90, false, true},
        PlacementCase{"square_map_inside", 0, 50, {45, 0, -45}, kNorth, 0, {0.9f, -0.9f}, 0, false, true},
        PlacementCase{"square_map_outside_hidden", 0, 50, {60, 0, 0}, kNorth, 0, {1.2f, 0}, 0, false, false}));

// --- The minimap in a scene ------------------------------------------------------------------------------

constexpr float kSmallMapPixels = 200;  // the corner map's rect, on a 1:1 canvas

// Gives each test a fresh UI scene with a player in it. A test stores any height it needs, calls
// makeMinimap, adds markers, runs frames and then reads the map's state or the icons that were
// drawn.
class MinimapScene : public testing::Test {
protected:
    void SetUp() override {
        eng::registerMinimapTypes();
        // The stored height outlives a single scene, so it is cleared before and after each test.
        // A leftover value would replace the default height that some tests expect.
        eng::prefs().deleteKey(eng::kMinimapHeightKey);
        player = &world().createObject("Player");
        player->setTag("Player");
        // Facing east makes a map turned to the player differ from a north-up map, so the tests
        // can tell the two apart. makeMinimap passes no player to the map, which has to find this
        // object for itself.
        player->transform().setPositionAndRotation({10, 0, 20}, eng::euler(0, 90, 0));  // facing east
    }
    void TearDown() override { eng::prefs().deleteKey(eng::kMinimapHeightKey); }

    eng::World& world() { return scene.world; }

    // The minimap's objects as its template lays them out: the camera, the round corner map and the
    // hidden big map, each an image with an icon layer on top.
    eng::Minimap& makeMinimap() {
        eng::GameObject& root = scene.canvas("Minimap");
        eng::GameObject& cameraObject = world().createObject("Map Camera", &root.transform());
        auto* camera = cameraObject.addComponent<eng::Camera>();
        eng::GameObject& small = scene.element(root, "Small Map", {20, 20, kSmallMapPixels, kSmallMapPixels});
        auto* smallImage = scene.element(small, "Image", {0, 0, kSmallMapPixels, kSmallMapPixels})
                               .addComponent<eng::RawImage>();
        smallIcons = scene.element(small, "Icons", {0, 0, kSmallMapPixels, kSmallMapPixels})
                         .addComponent<eng::MinimapIcons>();
        // Both icon layers use the same camera as the map itself, so markers are placed through
        // the view that the map shows.
        smallIcons->mapCamera = camera;
        eng::GameObject& big = scene.element(root, "Big Map", {300, 20, 600, 600});
        auto* bigImage = scene.element(big, "Image", {0, 0, 600, 600}).addComponent<eng::RawImage>();
        auto* bigIcons = scene.element(big, "Icons", {0, 0, 600, 600}).addComponent<eng::MinimapIcons>();
        bigIcons->mapCamera = camera;
        // The big map is square: markers beyond its edge are not gathered on a circular rim.
        bigIcons->round = false;
        auto* m = root.addComponent<eng::Minimap>();
        m->mapCamera = camera;
        m->smallMap = &small;
        m->smallMapImage = smallImage;
        m->bigMap = &big;
        m->bigMapImage = bigImage;
        m->awake();  // added by code after the object started: its settings are in place now
        return *m;
    }

    // The size of 20 matters to the rim check: the icon's centre stops half an icon, 10 pixels,
    // inside the map's radius of 100.
    eng::MinimapMarker& addMarker(eng::GameObject& o, const char* icon = "MinimapDot") {
        auto* m = o.addComponent<eng::MinimapMarker>();
        m->icon = icon;
        m->size = 20;
        return *m;
    }

    // The icons drawn this frame with `sprite`: their centres on screen and their alpha.
    struct DrawnIcon {
        Vec2 centre;
        uint8_t alpha;
    };
    // Finds icons by the texture of their sprite, so markers that should be counted apart need
    // different sprites. The result keeps the order of the draw list, which the marker test relies
    // on when it indexes the dots. It describes the latest frame drawn, so run a frame after a
    // change before calling it.
    std::vector<DrawnIcon> drawn(const char* sprite) const {
        const uint32_t texture = eng::uiTextures().sprite(sprite).textureId;
        const eng::UiDrawList& list = scene.ui.drawList();
        std::vector<DrawnIcon> out;
        for (const eng::UiBatch& b : list.batches) {
            // Batches that carry a raw texture are left out even if their textureId matches.
            if (b.textureId != texture || b.rawTexture >= 0) continue;
            // Each quad takes six indices, two triangles. The bound keeps the last read inside the
            // batch.
            for (uint32_t i = b.firstIndex; i + 6 <= b.firstIndex + b.indexCount; i += 6) {
                // The first and third index name opposite corners, so their average is the centre
                // of the quad. Another winding or start corner would still work, provided these
                // two stay diagonal.
                const eng::UiVertex& lowLeft = list.vertices[list.indices[i]];
                const eng::UiVertex& upRight = list.vertices[list.indices[i + 2]];
                out.push_back({(lowLeft.position + upRight.position) * 0.5f, lowLeft.color.a});
            }
        }
        return out;
    }

    test::UiScene scene{1280, 720};
    // Plain pointers to objects that live in the scene's world; this one is set in SetUp, and
    // smallIcons stays null until makeMinimap runs.
    eng::GameObject* player = nullptr;
    eng::MinimapIcons* smallIcons = nullptr;
};

TEST_F(MinimapScene, TheCameraFollowsThePlayerAtTheStoredHeightTurnedToItsFacing) {
    // Stored before the map is made, so the height must come from the preferences and not from the
    // default.
    eng::prefs().setFloat(eng::kMinimapHeightKey, 80);
    eng::Minimap& map = makeMinimap();
    scene.frame();
    const eng::Camera& camera = *map.mapCamera;
    const eng::Transform& t = camera.transform();
    EXPECT_FLOAT_EQ(map.height(), 80);
    // The camera takes x and z from the player at (10, 0, 20) and its y from the stored height.
    EXPECT_NEAR(eng::length(t.position() - Vec3{10, 80, 20}), 0, 1e-3f);
    EXPECT_NEAR(eng::length(t.forward() - Vec3{0, -1, 0}), 0, 1e-3f);  // straight down
    EXPECT_NEAR(eng::length(t.up() - kEast), 0, 1e-3f);                 // the map's up: the player's facing
    EXPECT_FLOAT_EQ(camera.orthographicSize, 40);                       // 80 m across
    // The camera must draw into the same texture that the panel shows, or the map would stay blank
    // or out of date.
    EXPECT_EQ(camera.targetTexture, map.texture());
    EXPECT_EQ(map.smallMapImage->renderTexture, map.texture());
}

TEST_F(MinimapScene, ZoomingStoresTheHeightWithinItsRangeAndTheBigMapKeepsItsOwnZoom) {
    eng::Minimap& map = makeMinimap();
    EXPECT_FLOAT_EQ(map.height(), map.defaultHeight);  // nothing stored yet
    map.ZoomOut();
    // Zooming out multiplies the height by the step and writes the result to the preferences at
    // once; no frame is run in this test.
    EXPECT_FLOAT_EQ(eng::prefs().getFloat(eng::kMinimapHeightKey), map.defaultHeight * map.zoomStep);
    // Twenty steps are meant to be more than enough to reach the lower limit. Both the live height
    // and the stored one must stop there.
    for (int i = 0; i < 20; ++i) map.ZoomIn();
    EXPECT_FLOAT_EQ(map.height(), map.minHeight);
    EXPECT_FLOAT_EQ(eng::prefs().getFloat(eng::kMinimapHeightKey), map.minHeight);

    // While the big map is open the zoom calls act on its size instead. That size is divided by
    // the step to zoom in, and the stored height must keep its earlier value.
    map.ShowBigMap(true);
    const float bigBefore = map.bigMapSize;
    map.ZoomIn();
    EXPECT_FLOAT_EQ(map.bigMapSize, bigBefore / map.zoomStep);
    EXPECT_FLOAT_EQ(eng::prefs().getFloat(eng::kMinimapHeightKey), map.minHeight);  // untouched
    for (int i = 0; i < 30; ++i) map.ZoomOut();
    EXPECT_FLOAT_EQ(map.bigMapSize, map.maxBigMapSize);
}

TEST_F(MinimapScene, TheBigMapSwapsPanelsAndShowsALargerNorthUpViewUntilClosed) {
    eng::Minimap& map = makeMinimap();
    EXPECT_FALSE(map.bigMap->activeSelf());
    map.ToggleBigMap();
    scene.frame();
    // One camera serves both panels, so this reference stays useful after the second toggle and
    // shows the view switching back.
    const eng::Camera& camera = *map.mapCamera;
    EXPECT_TRUE(map.bigMapOpen());
    EXPECT_TRUE(map.bigMap->activeSelf());
    EXPECT_FALSE(map.smallMap->activeSelf());
    // The texture is asked for again after each toggle, because its size follows the open panel
    // and a pointer saved earlier might not match.
    EXPECT_EQ(map.texture()->width, map.bigMapTextureSize);
    EXPECT_EQ(map.bigMapImage->renderTexture, map.texture());
    EXPECT_FLOAT_EQ(camera.orthographicSize, map.bigMapSize);
    EXPECT_NEAR(eng::length(camera.transform().up() - kNorth), 0, 1e-3f);  // north-up, whatever the facing

    map.ToggleBigMap();
    scene.frame();
    EXPECT_TRUE(map.smallMap->activeSelf());
    EXPECT_FALSE(map.bigMap->activeSelf());
    EXPECT_EQ(map.texture()->width, map.textureSize);
    // Closing restores the following view: half the height, not the size the big map used.
    EXPECT_FLOAT_EQ(camera.orthographicSize, map.height() * 0.5f);
}

TEST_F(MinimapScene, MarkersFollowTheirObjectsAndTheRimAndGoAtOnceOrAfterAFade) {
    // At this height the half view is 50 m, so the 200-pixel map shows 2 pixels per metre.
    eng::prefs().setFloat(eng::kMinimapHeightKey, 100);  // 100 m across the 200-pixel map
    makeMinimap();
    addMarker(*player, "MinimapArrow");
    eng::GameObject& near = world().createObject("Near");
    near.transform().setPosition({30, 0, 20});  // 20 m ahead of the player (east): up on the turned map
    addMarker(near);
    eng::GameObject& far = world().createObject("Far");
    far.transform().setPosition({10, 0, -500});  // far to the player's right (south)
    addMarker(far);
    scene.frame();
    // The small map starts at (20, 20) and is 200 wide, so its centre is at (120, 120).
    const Vec2 centre{20 + kSmallMapPixels / 2, 20 + kSmallMapPixels / 2};
    const auto arrows = drawn("MinimapArrow");
    ASSERT_EQ(arrows.size(), 1u);
    EXPECT_NEAR(eng::length(arrows[0].centre - centre), 0, 0.5f);
    auto dots = drawn("MinimapDot");
    // The near marker was added first and is expected first in the list; changing the order of
    // creation would swap the two checks below.
    ASSERT_EQ(dots.size(), 2u);
    EXPECT_NEAR(eng::length(dots[0].centre - (centre + Vec2{0, 40})), 0, 0.5f);  // 20 m = 40 px up
    // The object is 520 m to the right, or 1040 pixels at this scale, so it is held at the rim:
    // 100 - 10 = 90 pixels from the centre.
    EXPECT_NEAR(eng::length(dots[1].centre - (centre + Vec2{90, 0})), 0, 0.5f);  // the rim, less half an icon

    // The second argument chooses immediate removal. The component must be gone before the next
    // frame, so the lookup below comes ahead of scene.frame().
    eng::removeMinimapMarkers(near, true);
    EXPECT_EQ(near.getComponent<eng::MinimapMarker>(), nullptr);  // gone now, not at the frame's end
    scene.frame();
    dots = drawn("MinimapDot");
    ASSERT_EQ(dots.size(), 1u);
    EXPECT_NEAR(dots[0].centre.x, centre.x + 90, 0.5f);  // the far one is left

    // Without immediate removal the marker stays and loses alpha over several frames. One frame is
    // enough to bring it below 255 but must not hide it yet.
    eng::removeMinimapMarkers(far, false);
    scene.frame();
    dots = drawn("MinimapDot");
    ASSERT_EQ(dots.size(), 1u);  // fading, still shown
    EXPECT_LT(dots[0].alpha, 255);
    for (int i = 0; i < 40; ++i) scene.frame();  // past the fade
    EXPECT_TRUE(drawn("MinimapDot").empty());
    // When the fade is over the component itself has to go, not just its icon; otherwise an
    // invisible marker would stay on the object.
    EXPECT_EQ(far.getComponent<eng::MinimapMarker>(), nullptr);
    EXPECT_EQ(drawn("MinimapArrow").size(), 1u);  // the player's own marker stays
}

// Loads the real template instead of building the objects by hand, so a broken reference or button
// link in the data shows up here.
TEST_F(MinimapScene, TheTemplateWiresItsCameraImagesAndButtonsAndTheDiscOpensTheBigMap) {
    eng::registerRenderTypes();
    // Has to come before the layer checks below, which look layers up by name.
    ASSERT_TRUE(eng::loadProjectSettings());  // the layer names
    // Created before the load so that warnings logged while the template is read are counted as
    // well.
    eng::LogCapture log;
    eng::SceneLoader loader(world());
    ASSERT_TRUE(loader.load("templates/minimap.json"));
    scene.frame();
    EXPECT_EQ(log.count(eng::LogLevel::Warning) + log.count(eng::LogLevel::Error), 0) << "the template loads cleanly";
    auto* map = world().findObjectOfType<eng::Minimap>();
    ASSERT_NE(map, nullptr);
    // Fatal, because the checks below dereference these references.
    ASSERT_TRUE(map->mapCamera && map->smallMapImage && map->bigMapImage && map->smallMap && map->bigMap);
    EXPECT_EQ(map->mapCamera->targetTexture, map->texture());
    EXPECT_EQ(map->smallMapImage->renderTexture, map->texture());
    EXPECT_TRUE(map->mapCamera->flatShading);
    // The map camera leaves out the player's layer and draws the one named "Minimap".
    EXPECT_FALSE(map->mapCamera->drawsLayer(eng::layerFromName("Player")));
    EXPECT_TRUE(map->mapCamera->drawsLayer(eng::layerFromName("Minimap")));
    // SetUp cleared the stored height, so the template's map must use its default, above the
    // player's x and z.
    EXPECT_NEAR(eng::length(map->mapCamera->transform().position() - Vec3{10, map->defaultHeight, 20}), 0, 1e-3f);

    // The taps go through the UI by element name, so they test the button wiring as well as the
    // toggle. A frame runs after each tap before the state is read.
    ASSERT_TRUE(scene.ui.tap("Disc"));
    scene.frame();
    EXPECT_TRUE(map->bigMapOpen());
    ASSERT_TRUE(scene.ui.tap("Close"));
    scene.frame();
    EXPECT_FALSE(map->bigMapOpen());
}

}  // namespace
