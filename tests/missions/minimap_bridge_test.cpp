// The missions' marker clean-up reaches the minimap package: an object's markers go at once.
#include <gtest/gtest.h>

#include "missions/minimap_bridge.h"
#include "missions/minimap_markers.h"
#include "platform/minimap/minimap_marker.h"
#include "platform/scene/world.h"

namespace {

TEST(MinimapBridge, RemovingAnObjectsMarkersTakesEveryOneOffItAtOnceAndLeavesOthers) {
    eng::World world;
    eng::GameObject& endPoint = world.createObject("EndPoint");
    endPoint.addComponent<eng::MinimapMarker>();
    // The second marker shows that removal does not stop at the first one found.
    endPoint.addComponent<eng::MinimapMarker>();
    eng::GameObject& other = world.createObject("Other");
    other.addComponent<eng::MinimapMarker>();
    // Installed before the call below, which reaches the minimap package through it. No tick
    // follows the removal, so the markers must be gone when the call returns.
    game::installMinimapBridge();
    game::removeMinimapMarkersNow(endPoint);
    EXPECT_EQ(endPoint.getComponent<eng::MinimapMarker>(), nullptr);
    EXPECT_NE(other.getComponent<eng::MinimapMarker>(), nullptr);
}

}  // namespace
