#pragma once
// The player's body and the weapon in hand fade out as the camera comes very close (pulled against a
// wall behind the player), rather than blinking out: while fading, each renderer draws transparent copies
// of its materials with the fade's alpha; fully visible again, it draws its own opaque materials; fully
// faded, it is switched off. Renderers the game itself switched off are left alone.
#include <memory>
#include <vector>

#include "platform/scene/component.h"
#include "platform/scene/ref.h"

namespace eng {
class Material;
}  // namespace eng

namespace game {

// Fully drawn with the camera this far from the meshes' bounds or farther, gone this close.
inline constexpr float kFadeStartDistance = 0.35f;
inline constexpr float kFadeEndDistance = 0.1f;
// 1 at kFadeStartDistance and beyond, 0 at kFadeEndDistance and nearer, eased in between.
float fadeAlphaAt(float distance);

struct FadedRenderer {
    eng::Ref<eng::Component> renderer;
    std::vector<std::shared_ptr<eng::Material>> own;    // what it drew before (a skinned renderer's may be null)
    std::vector<std::shared_ptr<eng::Material>> faded;  // the transparent copies it draws now
    std::vector<float> ownAlpha;                        // each own material's alpha, which the fade scales
    bool switchedOff = false;                           // the fade turned it off
};

struct PlayerMeshFade {
    std::vector<FadedRenderer> fading;
    float alpha = 1;
};

// Fades `renderers` (MeshRenderer or SkinnedMeshRenderer) to `alpha`; renderers faded before that are not
// in the list any more (a weapon put away) get their own look back.
void applyFade(PlayerMeshFade& fade, const std::vector<eng::Component*>& renderers, float alpha);
// Every faded renderer gets its own look back.
void clearFade(PlayerMeshFade& fade);

}  // namespace game
