#pragma once
// Registers the cut-scene types: VirtualCamera, CameraBrain, TimelineDirector and the Timeline asset.
namespace eng {
void registerCinemaTypes();
}
