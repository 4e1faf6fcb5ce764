#pragma once
// A stand-in player for the boot scene: walks by the "Horizontal" and "Vertical" axes with a small
// random wander, so a headless trace shows movement and a different seed a different path. Each
// "Jump" press is counted in the preference "DemoJumps", which proves the store survives a restart;
// "Cancel" asks the application to quit.
#include "platform/scene/component.h"

namespace eng {

class DemoWalker : public Component {
public:
    float speed = 3.0f;   // metres per second at full axis input
    float wander = 0.5f;  // metres per second of random drift
    int jumps = 0;        // read from the preference store at start

    void start() override;
    void update() override;
};

inline constexpr const char* kDemoJumpsKey = "DemoJumps";

}  // namespace eng
