#pragma once
// The shop's display rifles: four low-poly sniper rifles of our own, each built at run time from boxes and
// tapered tubes (stock, body, barrel, scope, bipod, magazine) into one mesh coloured per vertex. The rifle
// lies along +X (muzzle forward), Y up, centred near the origin so a turntable spins it in place.
// RifleModel puts the mesh of its `model` on its object when the object is created.
#include <memory>

#include "platform/scene/component.h"

namespace eng {
class Mesh;
}

namespace game {

inline constexpr int kRifleModelCount = 4;

// The mesh of rifle `model` (0..3); null for any other index.
std::shared_ptr<eng::Mesh> buildRifleMesh(int model);

class RifleModel : public eng::Component {
public:
    int model = 0;

    void awake() override;
};

}  // namespace game
