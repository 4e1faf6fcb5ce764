#pragma once
// PathFollower: walks its object along an authored route of waypoints at a steady speed, facing where it
// goes (scripted walkers, sniper targets). Enabling it starts the route unless it is already under way;
// pause and resume hold it in place; stop ends the walk (the next start begins the route again). At the
// end of a route walked once it calls every method named in `onPathEnd`; a looping route goes from the
// last waypoint back to the first and never ends.
#include <string>
#include <vector>

#include "platform/math/vec.h"
#include "platform/scene/component.h"
#include "platform/scene/ref.h"

namespace eng {

// A method called by name on the components of an object when a route ends.
struct PathEndCall {
    Ref<GameObject> target;
    std::string method;
};

class PathFollower : public Component {
public:
    std::vector<Vec3> waypoints;  // world positions, in walking order
    float speed = 1.5f;           // m/s
    bool loop = false;
    bool faceMovement = true;
    std::vector<PathEndCall> onPathEnd;

    void onEnable() override;
    void onValidate() override;
    void update() override;

    void startMove();  // from where the object stands toward the first waypoint
    void pause() { paused_ = true; }
    void resume() { paused_ = false; }
    void stop();
    bool isMoving() const { return moving_; }
    bool isPaused() const { return paused_; }
    int nextWaypoint() const { return next_; }

private:
    void finish();

    bool moving_ = false;
    bool paused_ = false;
    int next_ = 0;
};

}  // namespace eng
