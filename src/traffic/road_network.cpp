/*
 * Runs the road graph: checks junctions, spreads each path's mode and cycles the traffic lights. A
 * junction validates itself in awake and marks its way nodes one-way or two-way; start then
 * collects those nodes, while paths copy their first node's mode to the rest, so the awake work
 * has to come before any path's start. From then on applyLights writes the lights into
 * Node::trafficMode and lamps read them there, without a junction and a lamp knowing each other.
 * Distance to the shared traffic player decides which of them stay active.
 */
#include "traffic/road_network.h"

#include <charconv>

#include "platform/core/log.h"
#include "platform/math/mathf.h"
#include "platform/math/vec.h"
#include "platform/scene/object.h"
#include "platform/time/time.h"

namespace game {

namespace {
eng::Ref<eng::GameObject> thePlayer;

// Whether `object` is within `range` of the traffic player (true when there is no player).
bool nearPlayer(const eng::GameObject& object, float range) {
    const eng::GameObject* player = trafficPlayer();
    if (!player) return true;
    return eng::distance(player->transform().position(), object.transform().position()) <= range;
}

// The number has to fill the whole name: "12" passes, while "12a", an empty name and a value too
// large for int fail.
bool isIntegerName(const std::string& name) {
    int value = 0;
    const auto [end, ec] = std::from_chars(name.data(), name.data() + name.size(), value);
    return ec == std::errc() && end == name.data() + name.size() && !name.empty();
}
}  // namespace

void setTrafficPlayer(eng::Ref<eng::GameObject> player) { thePlayer = player; }
eng::GameObject* trafficPlayer() { return thePlayer.get(); }

// --- Node ---

void Node::awake() {
    if (!previousNode) eng::log::error("previousNode is missing on : " + parentPath + " Node " + gameObject().name());
    if (eng::GameObject* next = nextNode.get()) {
        // A next link that leads to a junction object gives "NextPoint"; with no link at all the
        // stored state stays.
        nodeState = next->getComponent<WaysControl>() ? "NextPoint" : "PreviousPoint";
    } else {
        eng::log::error("NextNode is missing on : " + parentPath + " Node " + gameObject().name());
    }
}

// --- VehiclePath ---

void VehiclePath::start() {
    const auto& children = transform().children();
    if (children.empty()) return;
    firstNode = &children.front()->gameObject();
    const Node* first = firstNode->getComponent<Node>();
    if (!first) return;
    for (eng::Transform* child : children) {
        nodeComponent = child->gameObject().getComponent<Node>();
        // nodeComponent doubles as the loop's cursor and ends on the last child's Node, or null if
        // that child has none.
        if (Node* n = nodeComponent.get()) n->mode = first->mode;
    }
}

// --- WaysControl ---

eng::Ref<eng::GameObject> WaysControl::way(int k) const {
    switch (k) {
        case 1: return way1;
        case 2: return way2;
        case 3: return way3;
        case 4: return way4;
        default: return {};
    }
}

int WaysControl::wayMode(int k) const {
    switch (k) {
        case 1: return way1Mode;
        case 2: return way2Mode;
        case 3: return way3Mode;
        case 4: return way4Mode;
        default: return 0;
    }
}

// A junction whose data would make the traffic index past its ways or wait for a way that is not there is
// left out of the network: one line, no lights, no links.
bool WaysControl::checkJunction() {
    std::string fault;
    if (ways < 1 || ways > 4) {
        fault = "it has " + std::to_string(ways) + " ways (1 to 4 allowed)";
    } else if (trafficMode.size() > 4) {
        fault = "it has " + std::to_string(trafficMode.size()) + " light labels (at most 4)";
    } else {
        // Stops at the first fault and looks only at ways within the count; a reference beyond it
        // goes unchecked.
        for (int k = 1; k <= ways && fault.empty(); ++k) {
            eng::GameObject* node = way(k).get();
            if (!node) fault = "way " + std::to_string(k) + " is missing";
            else if (!node->getComponent<Node>()) fault = "way " + std::to_string(k) + " has no road node";
            else if (!isIntegerName(node->name()))
                fault = "way " + std::to_string(k) + " node name \"" + node->name() + "\" is not a number";
        }
    }
    if (fault.empty()) return true;
    eng::log::error("Junction " + gameObject().name() + " left out of the road network: " + fault);
    // The data is cleared as well as flagged, so code that reads these fields without asking
    // usable() finds no ways either.
    TCActive = false;
    ways = 0;
    way1 = way2 = way3 = way4 = {};
    return false;
}

void WaysControl::awake() {
    usable_ = checkJunction();
    if (!usable_) return;
    for (int k = 1; k <= 4; ++k) {
        eng::GameObject* node = way(k).get();
        if (!node || ways < k) continue;
        if (Node* n = node->getComponent<Node>()) n->mode = isTwoWay(wayMode(k)) ? "TwoWay" : "OnWay";
    }
}

void WaysControl::start() {
    if (!usable_) return;
    for (int k = 1; k <= 4; ++k)
        if (eng::GameObject* node = way(k).get()) waysConnected[static_cast<std::size_t>(k - 1)] = node->getComponent<Node>();
    TrafficWaitTimer = 3;
    if (TCActive) {
        TrafficTimer = TrafficTime;
        applyLights();
    }
}

// Each entry of trafficNumbers is a bit mask of the ways that go together, bit 0 being way 1. With
// masks {5, 2, 0} and TrafficNumber 1, ways 1 and 3 get Go and way 2 gets Stop; way 4 is in no
// mask and is left untouched. A way in several masks ends with the light of the last one.
void WaysControl::applyLights() {
    // Fewer than four labels shorten the scan: with two labels, ways 3 and 4 keep whatever light
    // they had.
    const std::size_t scanned = std::min<std::size_t>(trafficMode.size(), waysConnected.size());
    for (std::size_t phase = 0; phase < trafficNumbers.size(); ++phase) {
        for (std::size_t k = 0; k < scanned; ++k) {
            if (!(trafficNumbers[phase] & (1 << k))) continue;
            Node* node = waysConnected[k].get();
            if (!node) continue;
            // Exactly 3 means the changeover has not begun; any lower value shows Wait on every
            // masked way, whichever phase is current.
            if (TrafficWaitTimer == 3) {
                node->trafficMode =
                    static_cast<int>(phase) == TrafficNumber - 1 ? TrafficMode::Go : TrafficMode::Stop;
            } else {
                node->trafficMode = TrafficMode::Wait;
            }
            node->trafficNode = true;
        }
    }
}

// One phase is TrafficTime seconds of Go followed by 3 seconds of Wait. The tests against 0 rely
// on moveTowards stopping exactly at its target. A junction out of range freezes its timers and
// lights and resumes from there.
void WaysControl::update() {
    if (!TCActive || !usable_) return;
    if (!nearPlayer(gameObject(), kJunctionActiveDistance)) return;
    const float dt = eng::Time::deltaTime();
    TrafficTimer = eng::mathf::moveTowards(TrafficTimer, 0, dt);
    if (TrafficTimer != 0) return applyLights();
    TrafficWaitTimer = eng::mathf::moveTowards(TrafficWaitTimer, 0, dt);
    if (TrafficWaitTimer != 0) return applyLights();
    // Wraps before stepping: with TrafficWays 2 the number runs 1, 2, 1, which keeps it 1-based as
    // applyLights expects.
    if (TrafficNumber >= TrafficWays) TrafficNumber = 0;
    TrafficNumber += 1;
    TrafficTimer = TrafficTime;
    TrafficWaitTimer = 3;
    applyLights();
}

// --- TrafficLight ---

void TrafficLight::start() {
    if (eng::GameObject* node = currentNode.get()) nodeComponent = node->getComponent<Node>();
}

void TrafficLight::update() {
    auto show = [this](bool red, bool yellow, bool green) {
        if (auto* r = redLight.get()) r->setActive(red);
        if (auto* y = yellowLight.get()) y->setActive(yellow);
        if (auto* g = greenLight.get()) g->setActive(green);
    };
    eng::GameObject* node = currentNode.get();
    if (!node) return;
    // Distance is taken from the node whose light is shown, not from the lamp prop itself.
    if (!nearPlayer(*node, kLampVisibleDistance)) return show(false, false, false);
    const Node* n = nodeComponent.get();
    if (!n) return;
    switch (n->trafficMode) {
        case TrafficMode::Stop: return show(true, false, false);
        case TrafficMode::Wait: return show(false, true, false);
        case TrafficMode::Go: return show(false, false, true);
    }
}

}  // namespace game
