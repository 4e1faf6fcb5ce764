#pragma once
// Project settings (assets/settings/project.json): the scene build list, the 32 layer names, the tags,
// execution orders per component type, the physics settings and the colour space ("Gamma" or "Linear",
// see color_space.h; the application hands it to the renderer). Loading them applies them: execution
// orders go to the type registry, the physics step to the clock (a new World resets the clock, so load or
// apply the settings after creating the world).
#include "platform/scene/layers.h"
#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "platform/math/color_space.h"
#include "platform/math/vec.h"
#include "platform/scene/scene_manager.h"

namespace eng {


struct PhysicsSettings {
    float fixedTimestep = 0.02f;
    Vec3 gravity{0, -9.81f, 0};
    bool queriesHitTriggers = true;  // what a query does unless it says otherwise
    // Row a, bit b: layers a and b collide. Every pair collides unless the settings say otherwise.
    std::array<uint32_t, kLayerCount> layerCollisions = [] {
        std::array<uint32_t, kLayerCount> rows;
        rows.fill(~0u);
        return rows;
    }();

    bool layersCollide(int a, int b) const;
    void setLayersCollide(int a, int b, bool collide);  // both ways; layers outside 0..31 are ignored
};

struct ExecutionOrder {
    std::string type;
    int order = 0;
};

struct ProjectSettings {
    std::vector<SceneEntry> scenes;
    std::array<std::string, kLayerCount> layers{"Default", "TransparentFX", "Ignore Raycast", "", "Water", "UI"};
    std::vector<std::string> tags{"Untagged"};
    std::vector<ExecutionOrder> executionOrder;
    PhysicsSettings physics;
    ColorSpace colorSpace = ColorSpace::Gamma;
};

const ProjectSettings& projectSettings();
// Reads, checks and applies a settings file. A missing or malformed file logs one error line and leaves
// the current settings; bad entries log one warning each and are skipped.
bool loadProjectSettings(std::string_view path = "settings/project.json");
// Applies the current settings again: execution orders to the type registry, the physics step to the clock.
void applyProjectSettings();

// The layer of that name, or -1 when no layer has it.
int layerFromName(std::string_view name);
// The name of a layer; "" for an unnamed layer or one outside 0..31.
std::string_view layerName(int layer);

}  // namespace eng
