#pragma once
// NavMeshSurface: gives the scene it sits in its navigation. When the scene loads, it loads the mesh
// asset next to the scene file (or rebakes it in memory, with one warning, when the asset is missing or
// stale; see nav_scene_asset.h) and runs a NavSystem for the world until it is removed with the scene.
// A world that already has navigation keeps it (the bake tool sets up its own).
#include <memory>
#include <string>

#include "platform/scene/component.h"

namespace eng {

class NavSystem;

class NavMeshSurface : public Component {
public:
    NavMeshSurface();
    ~NavMeshSurface() override;

    // The scene file the mesh belongs to; empty: the scene being loaded (from the scene manager).
    std::string scene;

    void awake() override;
    void onDestroy() override;

    NavSystem* system() const { return system_.get(); }

private:
    std::unique_ptr<NavSystem> system_;
};

}  // namespace eng
