/*
 * Describes the road-network components to the engine's type registry, pairing each listed member
 * with a name. What is left out matters as much as what is listed: references that the components
 * look up for themselves in start are not registered. A new setting on one of these classes needs
 * its own entry here.
 */
#include "traffic/traffic_types.h"

#include "platform/scene/type_info.h"
#include "traffic/road_network.h"

namespace game {

void registerTrafficTypes() {
    // The enum goes ahead of Node, whose trafficMode field has this type.
    eng::registerEnum<TrafficMode>("TrafficMode",
                                   {{"Go", TrafficMode::Go}, {"Wait", TrafficMode::Wait}, {"Stop", TrafficMode::Stop}});
    // The names repeat the members' spelling exactly, firistNode included, so a rename has to
    // consider both sides.
    eng::registerType<Node>("Node")
        .field<&Node::previousNode>("previousNode")
        .field<&Node::nextNode>("nextNode")
        .field<&Node::widthDistance>("widthDistance")
        .field<&Node::nodeColor>("nodeColor")
        .field<&Node::trafficMode>("trafficMode")
        .field<&Node::nodeState>("nodeState")
        .field<&Node::mode>("mode")
        .field<&Node::parentPath>("parentPath")
        .field<&Node::firistNode>("firistNode")
        .field<&Node::lastNode>("lastNode")
        .field<&Node::trafficNode>("trafficNode");
    // nodeComponent is omitted because start reassigns it while walking the children.
    eng::registerType<VehiclePath>("VehiclePath")
        .field<&VehiclePath::pathColor>("pathColor")
        .field<&VehiclePath::firstNode>("firstNode");
    // waysConnected and usable_ are omitted, being worked out from the ways in start and awake.
    // The two timers are listed, yet start sets TrafficWaitTimer to 3 on a usable junction, and
    // TrafficTimer to TrafficTime if its lights are active.
    eng::registerType<WaysControl>("WaysControl")
        .field<&WaysControl::ways>("ways")
        .field<&WaysControl::TCActive>("TCActive")
        .field<&WaysControl::TrafficNumber>("TrafficNumber")
        .field<&WaysControl::trafficNumbers>("trafficNumbers")
        .field<&WaysControl::TrafficTime>("TrafficTime")
        .field<&WaysControl::TrafficWays>("TrafficWays")
        .field<&WaysControl::way1>("way1")
        .field<&WaysControl::way2>("way2")
        .field<&WaysControl::way3>("way3")
        .field<&WaysControl::way4>("way4")
        .field<&WaysControl::way1Mode>("way1Mode")
        .field<&WaysControl::way2Mode>("way2Mode")
        .field<&WaysControl::way3Mode>("way3Mode")
        .field<&WaysControl::way4Mode>("way4Mode")
        .field<&WaysControl::trafficMode>("trafficMode")
        .field<&WaysControl::TrafficTimer>("TrafficTimer")
        .field<&WaysControl::TrafficWaitTimer>("TrafficWaitTimer")
        .field<&WaysControl::stopDistance>("stopDistance");
    // Only currentNode is listed for the node; start finds its Node component from it.
    eng::registerType<TrafficLight>("TrafficLight")
        .field<&TrafficLight::currentNode>("currentNode")
        .field<&TrafficLight::redLight>("redLight")
        .field<&TrafficLight::yellowLight>("yellowLight")
        .field<&TrafficLight::greenLight>("greenLight");
}

}  // namespace game
