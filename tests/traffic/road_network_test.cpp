// Road graph link-up at start, the junction light cycle and the lamps, and bad junction data.
#include <gtest/gtest.h>

#include "platform/core/log.h"
#include "platform/scene/world.h"
#include "platform/time/time.h"
#include "traffic/path_authoring.h"
#include "traffic/road_network.h"

namespace game {
namespace {

// Three junctions (A, B, C) joined by two paths: A -> path1 -> B and B <- path2 -> C, with path nodes
// linked by the authoring rule and the path ends linked to their junctions by hand.
struct Fixture {
    eng::World world;
    WaysControl* a = nullptr;
    WaysControl* b = nullptr;
    WaysControl* c = nullptr;
    VehiclePath* path1 = nullptr;
    VehiclePath* path2 = nullptr;

    WaysControl* junction(const char* name, eng::Vec3 at) {
        auto& o = world.createObject(name);
        o.transform().setPosition(at);
        return o.addComponent<WaysControl>();
    }
    // Nodes are spaced evenly with both ends included: four nodes from z 5 to z 95 stand at 5, 35,
    // 65 and 95. The division by nodes - 1 means a path needs at least two nodes.
    VehiclePath* path(const char* name, eng::Vec3 from, eng::Vec3 to, int nodes) {
        auto& p = world.createObject(name);
        for (int i = 0; i < nodes; ++i) {
            auto& n = world.createObject("n", &p.transform());
            n.transform().setPosition(from + (to - from) * (static_cast<float>(i) / static_cast<float>(nodes - 1)));
        }
        // The children must exist before the linking, which works on the path's child order and
        // replaces the placeholder name "n" with a number.
        auto* vp = p.addComponent<VehiclePath>();
        linkPathNodes(*vp);
        return vp;
    }
    // Dereferences the component unchecked, and path() adds no Node to the children itself, so
    // call this only on a path that path() has returned, with an index below its node count.
    static Node& node(VehiclePath& p, int i) { return *p.transform().child(i)->gameObject().getComponent<Node>(); }

    Fixture() {
        // Junction components wake when added; give them their data in a prototype-free way: build nodes
        // first, then junction objects inactive, set fields, activate.
        path1 = path("Path-1", {0, 0, 5}, {0, 0, 95}, 4);
        path2 = path("Path-2", {5, 0, 100}, {95, 0, 100}, 3);
    }
};

// The component wakes on the final setActive(true), so whatever the junction reads on waking has
// to be set inside setup. Setup is a plain function pointer, so a lambda passed here can't
// capture; that is why the fixture is handed in as an argument.
WaysControl& makeJunction(Fixture& f, const char* name, eng::Vec3 at, void (*setup)(Fixture&, WaysControl&)) {
    auto& o = f.world.createObject(name);
    o.setActive(false);
    o.transform().setPosition(at);
    auto* j = o.addComponent<WaysControl>();
    setup(f, *j);
    o.setActive(true);
    return *j;
}

TEST(RoadNetwork, PathsLinkUpAndTakeTheirModeFromTheJunctionWay) {
    Fixture f;
    Node& first1 = Fixture::node(*f.path1, 0);
    Node& last1 = Fixture::node(*f.path1, 3);
    // Node names count from one while child indices count from zero.
    EXPECT_EQ(f.path1->transform().child(2)->gameObject().name(), "3");
    EXPECT_TRUE(first1.firistNode);
    EXPECT_TRUE(last1.lastNode);
    EXPECT_EQ(Fixture::node(*f.path1, 1).parentPath, "Path-1");
    // Nodes face away from their next node.
    EXPECT_NEAR(Fixture::node(*f.path1, 1).transform().forward().z, -1, 1e-4f);

    WaysControl& ja = makeJunction(f, "A", {0, 0, 0}, [](Fixture& fx, WaysControl& j) {
        j.ways = 1;
        j.way1 = &Fixture::node(*fx.path1, 0).gameObject();
        j.way1Mode = 1;
    });
    WaysControl& jb = makeJunction(f, "B", {0, 0, 100}, [](Fixture& fx, WaysControl& j) {
        j.ways = 2;
        j.way1 = &Fixture::node(*fx.path1, 3).gameObject();
        j.way2 = &Fixture::node(*fx.path2, 0).gameObject();
        j.way1Mode = 1;
        j.way2Mode = 2;  // anything but 1 is one-way
    });
    // The links between path ends and junctions are set by hand and must be in place before the
    // first tick, which starts the components.
    first1.previousNode = &ja.gameObject();
    last1.nextNode = &jb.gameObject();
    Fixture::node(*f.path2, 0).previousNode = &jb.gameObject();
    Fixture::node(*f.path2, 2).nextNode = &Fixture::node(*f.path1, 1).gameObject();  // leads to a node

    // Capturing begins after the building, so only messages from the start-up tick are counted.
    eng::LogCapture capture;
    f.world.tick(1.0 / 60);  // starts
    EXPECT_EQ(capture.count(eng::LogLevel::Error), 0);
    // Only the end node is given to a junction, so the mode has to travel along the path to the
    // other three.
    for (int i = 0; i < 4; ++i) EXPECT_EQ(Fixture::node(*f.path1, i).mode, "TwoWay") << i;
    for (int i = 0; i < 3; ++i) EXPECT_EQ(Fixture::node(*f.path2, i).mode, "OnWay") << i;
    EXPECT_EQ(f.path1->firstNode.get(), &first1.gameObject());
    // Way 2 sits at index 1, and the entry refers to the Node component, not to its game object.
    EXPECT_EQ(jb.waysConnected[1].get(), &Fixture::node(*f.path2, 0));
}

TEST(RoadNetwork, NodeStateAndMissingLinksAreReportedAtCreation) {
    eng::World world;
    eng::LogCapture capture;
    // Kept inactive so that this empty junction never wakes; it serves only as something for the
    // first node to lead to.
    auto& junction = world.createObject("J");
    junction.setActive(false);
    junction.addComponent<WaysControl>();
    auto& a = world.createObject("1");
    a.setActive(false);
    auto* na = a.addComponent<Node>();
    na->parentPath = "Path-7";
    na->nextNode = &junction;
    a.setActive(true);
    // The state and the messages are checked without a tick: activating the node is enough to
    // produce them.
    EXPECT_EQ(na->nodeState, "NextPoint");
    EXPECT_TRUE(capture.contains("previousNode is missing on : Path-7 Node 1"));
    auto& b = world.createObject("2");
    b.setActive(false);
    auto* nb = b.addComponent<Node>();
    nb->parentPath = "Path-7";
    nb->previousNode = &a;
    b.setActive(true);
    EXPECT_TRUE(capture.contains("NextNode is missing on : Path-7 Node 2"));
    // This node's one link leads to another node, not to a junction, and its state stays empty.
    EXPECT_TRUE(nb->nodeState.empty());
}

// A four-way junction with lights: phases {5, 10} give ways 1 and 3, then ways 2 and 4.
struct LightRig {
    eng::World world;
    std::array<Node*, 4> nodes{};
    WaysControl* junction = nullptr;
    eng::GameObject* player = nullptr;

    explicit LightRig(bool lightsOn = true, std::vector<int> phases = {5, 10}) {
        auto& j = world.createObject("Junction");
        j.setActive(false);
        junction = j.addComponent<WaysControl>();
        for (int k = 0; k < 4; ++k) {
            // Names have to be whole numbers or the junction is left out; two nodes may share one.
            auto& n = world.createObject(k % 2 ? "4" : "1");
            nodes[static_cast<std::size_t>(k)] = n.addComponent<Node>();
        }
        junction->ways = 4;
        junction->way1 = &nodes[0]->gameObject();
        junction->way2 = &nodes[1]->gameObject();
        junction->way3 = &nodes[2]->gameObject();
        junction->way4 = &nodes[3]->gameObject();
        junction->TCActive = lightsOn;
        junction->TrafficTime = 10;
        junction->TrafficWays = 2;
        // Each entry is a sum of ways, with way 1 counting 1, way 2 counting 2, way 3 counting 4
        // and way 4 counting 8. So 5 = 1 + 4 opens ways 1 and 3, and 10 = 2 + 8 opens ways 2 and
        // 4.
        junction->trafficNumbers = phases;
        j.setActive(true);
        player = &world.createObject("Player");
        setTrafficPlayer(player);
    }
    // The traffic player is set outside the rig and would outlast it. This body runs before the
    // world member is destroyed, so the reference is cleared while the player still exists.
    ~LightRig() { setTrafficPlayer({}); }
    std::string states() const {
        std::string s;
        // The mode's numeric value picks the letter, so 1, 2 and 3 must remain go, wait and stop;
        // 0 shows as a question mark. Reordering the enum breaks the expected strings.
        for (Node* n : nodes) s += "?GWS"[static_cast<int>(n->trafficMode)];
        return s;
    }
    void run(double seconds) {
        // Adding a half rounds to the nearest frame, so a product that lands just under a whole
        // number doesn't lose one.
        const int frames = static_cast<int>(seconds * 10 + 0.5);
        for (int i = 0; i < frames; ++i) world.tick(0.1);
    }
};

TEST(TrafficLights, PhasesAlternateWithThreeSecondsOfAmberBetween) {
    LightRig rig;
    rig.world.tick(0.1);  // start applies phase 1
    EXPECT_EQ(rig.states(), "GSGS");
    struct Step {
        double after;
        const char* states;
    };
    // 10 s of green, then 3 s of amber on every way; checked half a second away from each switch.
    const Step steps[] = {{9.5, "GSGS"}, {1.0, "WWWW"}, {2.0, "WWWW"}, {1.0, "SGSG"}, {9.0, "SGSG"}, {4.0, "GSGS"}};
    for (const Step& s : steps) {
        rig.run(s.after);
        EXPECT_EQ(rig.states(), s.states) << "after another " << s.after << " s";
    }
}

TEST(TrafficLights, LaterPhaseWinsAndDistantJunctionsFreeze) {
    LightRig rig(true, {1, 1});  // way 1 in both phases: phase 2's state wins
    rig.world.tick(0.1);
    EXPECT_EQ(rig.nodes[0]->trafficMode, TrafficMode::Stop);
    rig.player->transform().setPosition({301, 0, 0});
    // Read after the player has moved away but before another tick. The 20 s that follow exceed
    // one green plus amber, 13 s, so a junction still running would have moved on.
    const float timer = rig.junction->TrafficTimer;
    rig.run(20);
    EXPECT_EQ(rig.junction->TrafficTimer, timer);
    EXPECT_EQ(rig.junction->TrafficNumber, 1);
}

TEST(TrafficLights, WithoutLightsEveryNodeStaysGo) {
    LightRig rig(false);
    // Longer than the 26 s that a full two-phase cycle takes with lights on.
    rig.run(30);
    EXPECT_EQ(rig.states(), "GGGG");
}

TEST(TrafficLights, LampShowsItsNodeAndGoesDarkFarAway) {
    LightRig rig;
    auto& lamp = rig.world.createObject("Lamp");
    lamp.setActive(false);
    auto* light = lamp.addComponent<TrafficLight>();
    // This node is way 2, which is stopped during the first phase, so red is expected.
    light->currentNode = &rig.nodes[1]->gameObject();
    auto& red = rig.world.createObject("Red");
    auto& yellow = rig.world.createObject("Yellow");
    auto& green = rig.world.createObject("Green");
    light->redLight = &red;
    light->yellowLight = &yellow;
    light->greenLight = &green;
    lamp.setActive(true);
    rig.world.tick(0.1);
    // The second tick lets the lamp see the state the junction set in the first, whichever of the
    // two updates earlier.
    rig.world.tick(0.1);
    EXPECT_TRUE(red.activeSelf());
    EXPECT_FALSE(green.activeSelf());
    rig.player->transform().setPosition({0, 0, 201});
    rig.world.tick(0.1);
    EXPECT_FALSE(red.activeSelf() || yellow.activeSelf() || green.activeSelf());
}

TEST(RoadNetwork, BadJunctionsAreLeftOutWithOneLine) {
    struct Case {
        const char* name;
        // Breaks one thing in an otherwise valid four-way junction, so the expected fragment can
        // be traced to that change alone.
        void (*spoil)(WaysControl&);
        const char* fragment;
    };
    const Case cases[] = {
        {"more than four ways", [](WaysControl& j) { j.ways = 5; }, "5 ways"},
        {"missing way", [](WaysControl& j) { j.way3 = {}; }, "way 3 is missing"},
        {"too many labels", [](WaysControl& j) { j.trafficMode.push_back("Way5"); }, "5 light labels"},
        {"non-integer name", [](WaysControl& j) { j.way2->setName("end"); }, "\"end\" is not a number"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        eng::World world;
        auto& o = world.createObject("Junction");
        o.setActive(false);
        auto* j = o.addComponent<WaysControl>();
        j->ways = 4;
        j->TCActive = true;
        // 15 = 1 + 2 + 4 + 8, a single phase that opens all four ways.
        j->trafficNumbers = {15};
        std::array<Node*, 4> nodes{};
        for (int k = 0; k < 4; ++k) nodes[static_cast<std::size_t>(k)] = world.createObject("1").addComponent<Node>();
        j->way1 = &nodes[0]->gameObject();
        j->way2 = &nodes[1]->gameObject();
        j->way3 = &nodes[2]->gameObject();
        j->way4 = &nodes[3]->gameObject();
        // Has to come before activation, or the junction would wake with good data.
        c.spoil(*j);
        eng::LogCapture capture;
        o.setActive(true);
        // Several ticks show that the line is logged once and not repeated on every update.
        for (int i = 0; i < 10; ++i) world.tick(0.5);
        EXPECT_EQ(capture.countContaining("left out of the road network"), 1);
        EXPECT_TRUE(capture.contains(c.fragment));
        EXPECT_FALSE(j->TCActive);
        for (Node* n : nodes) EXPECT_EQ(n->trafficMode, TrafficMode::Go);
        // These nodes read "OneWay", whereas a connected way whose mode isn't 1 gives "OnWay" in
        // the first test. The strings differ, so don't merge them into one constant.
        for (Node* n : nodes) EXPECT_EQ(n->mode, "OneWay");
    }
}

}  // namespace
}  // namespace game
