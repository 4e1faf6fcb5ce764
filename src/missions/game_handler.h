#pragma once
// GameHandler: keeps the selected-level value across scene loads. The first copy stays for the whole run;
// copies brought by later loads of its scene remove themselves.
#include "platform/scene/component.h"
#include "platform/scene/ref.h"

namespace game {

class GameHandler : public eng::Component {
public:
    static inline eng::Ref<GameHandler> Instance;

    int level_Index = 0;

    void awake() override;
    void start() override;

    // Stores "SelectedLevel" as the next level after `level_Index` and takes the stored value back.
    // Bound to a scene event; no code calls it.
    void SaveLevel();
};

}  // namespace game
