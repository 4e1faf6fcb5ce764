#pragma once
// A pool of copies of one template object: tracers, path lines and hit effects are taken from pools
// filled when the scene starts, so a shot makes no objects. A taken copy is the caller's until it is
// hidden again.
#include "platform/scene/component.h"
#include "platform/scene/object.h"
#include "platform/scene/ref.h"

#include <vector>

namespace game {

class ObjectPooler : public eng::Component {
public:
    eng::Ref<eng::GameObject> m_pooledObject;  // the template
    int m_pooledAmount = 20;
    bool m_willGrow = true;
    int m_hideFlags = eng::kHidden;  // object flags of the copies (1: hidden from the inspector)
    std::vector<eng::Ref<eng::GameObject>> m_pooledObjects;

    void start() override;
    // An inactive copy (a destroyed entry is replaced by a new copy), else a new one when the pool may
    // grow. A pool that is used up and may not grow logs one line and gives nothing: skip the effect.
    eng::GameObject* GetPooledObject();

private:
    eng::GameObject* makeCopy();
};

}  // namespace game
