#pragma once
// Impact effects and bullet holes are shown from the scene's pools (an ObjectPooler per effect template,
// filled when the scene starts), so a hit makes no objects. A shown copy hides itself back into its pool
// after its time through the ObjectDeactivator on the effect template.
#include "platform/math/quat.h"
#include "platform/math/vec.h"

namespace eng {
class GameObject;
class Transform;
class World;
}  // namespace eng

namespace game {

class ObjectPooler;

struct EffectPlacement {
    eng::Vec3 position;
    eng::Quat rotation;
    eng::Transform* parent = nullptr;  // the copy rides on this object until it is hidden
    float seconds = 2;                 // shown this long
};

// The live pool of copies of `effect` in the world, or null when the scene has none. Pools found once
// are remembered, so the search over the scene runs only for the first hit with an effect.
ObjectPooler* findEffectPool(eng::World& world, const eng::GameObject& effect);

// Shows a copy of `effect` at the placement: a pooled one when the scene pools that effect; otherwise a
// new copy, removed after its time, with one warning line (the scene forgot the pool). Null when the
// pool is used up and may not grow (the effect is skipped).
eng::GameObject* showEffect(eng::World& world, const eng::GameObject& effect, const EffectPlacement& placement);

}  // namespace game
