#pragma once
// The road graph the traffic drives: nodes chained into paths, junctions where path ends meet (with their
// traffic-light controller), and lamp props that show one node's light.
#include <array>
#include <string>
#include <vector>

#include "platform/math/color.h"
#include "platform/scene/component.h"
#include "platform/scene/ref.h"

namespace game {

enum class TrafficMode { Go = 1, Wait = 2, Stop = 3 };
enum class WayMove { Center = 1, Right = 2, Left = 3 };

class Node : public eng::Component {
public:
    eng::Ref<eng::GameObject> previousNode;
    eng::Ref<eng::GameObject> nextNode;
    float widthDistance = 5;
    eng::Color nodeColor{0, 1, 0, 1};
    TrafficMode trafficMode = TrafficMode::Go;
    std::string nodeState;
    std::string mode = "OneWay";
    std::string parentPath;
    bool firistNode = false;
    bool lastNode = false;
    bool trafficNode = false;

    void awake() override;
};

class VehiclePath : public eng::Component {
public:
    eng::Color pathColor{1, 0.5f, 0, 1};
    eng::Ref<Node> nodeComponent;
    eng::Ref<eng::GameObject> firstNode;

    void start() override;
};

class WaysControl : public eng::Component {
public:
    // Names for the values of the way-mode fields; only "equals Side" (1, a two-way road) is ever tested.
    enum class WayMode { Side = 1, Center = 2 };

    int ways = 1;
    bool TCActive = false;
    int TrafficNumber = 1;
    std::vector<int> trafficNumbers{0, 0, 0};
    float TrafficTime = 0;
    int TrafficWays = 2;
    eng::Ref<eng::GameObject> way1, way2, way3, way4;
    int way1Mode = 0, way2Mode = 0, way3Mode = 0, way4Mode = 1;
    std::vector<std::string> trafficMode{"Way1", "Way2", "Way3", "Way4"};
    float TrafficTimer = 0;
    float TrafficWaitTimer = 3;
    float stopDistance = 4;
    std::array<eng::Ref<Node>, 4> waysConnected{};

    // A way mode of 1 is a two-way road; every other value is one-way.
    static bool isTwoWay(int wayMode) { return wayMode == static_cast<int>(WayMode::Side); }
    eng::Ref<eng::GameObject> way(int k) const;  // k = 1..4
    int wayMode(int k) const;
    bool usable() const { return usable_; }

    void awake() override;
    void start() override;
    void update() override;
    void applyLights();

private:
    bool checkJunction();
    bool usable_ = true;
};

class TrafficLight : public eng::Component {
public:
    eng::Ref<eng::GameObject> currentNode;
    eng::Ref<eng::GameObject> redLight, yellowLight, greenLight;
    eng::Ref<Node> nodeComponent;

    void start() override;
    void update() override;
};

// The transform the traffic measures its activity distances from (the traffic manager's player). With none
// set, every junction and lamp counts as near the player.
void setTrafficPlayer(eng::Ref<eng::GameObject> player);
eng::GameObject* trafficPlayer();

constexpr float kJunctionActiveDistance = 300;
constexpr float kLampVisibleDistance = 200;

}  // namespace game
