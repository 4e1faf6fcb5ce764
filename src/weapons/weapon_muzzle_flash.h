#pragma once
// MuzzleFlash: the flash a shot leaves at the muzzle. On creation it gives its object a small glowing
// star (three crossed, unlit star shapes, so it reads from any side); the star and the object's point
// light, if any, fade out within `FlashSeconds`. The weapon removes the whole copy after 2 s.
#include <memory>

#include "platform/math/color.h"
#include "platform/scene/component.h"

namespace eng {
class Mesh;
}

namespace game {

// Three crossed stars of `points` tips each (`outer` and `inner` radius), one in each axis plane of the
// object (the muzzle looks along +Z); both faces of each star are drawn.
std::shared_ptr<eng::Mesh> buildMuzzleStarMesh(int points, float outer, float inner);

class MuzzleFlash : public eng::Component {
public:
    float FlashSeconds = 0.05f;
    float StarSize = 0.08f;  // outer radius, metres
    eng::Color StarColor{1.0f, 0.78f, 0.35f, 1};

    void awake() override;
    void update() override;

private:
    float age_ = 0;
    float startIntensity_ = 0;
};

}  // namespace game
