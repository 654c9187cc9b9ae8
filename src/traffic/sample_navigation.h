#pragma once
// Drives a traffic vehicle around a closed loop of waypoints (the children of `pointsParent`) through
// the navigation agent on its object. Once a second, from 2 s after its first frame, it moves on to the
// next waypoint when within 10 units of the current one.

#include <vector>

#include "platform/components/components_fwd.h"
#include "platform/engine/component.h"
#include "platform/engine/ref.h"

class SampleNavigation : public engine::Component {
public:
    static constexpr float kSwitchDistance = 10;

    int startingPoint = 0;                                    ///< first waypoint, counted from 1
    engine::Ref<engine::GameObject> pointsParent;             ///< its children are the waypoints
    std::vector<engine::Ref<engine::GameObject>> pointsArray;  ///< taken from pointsParent on creation
    engine::Ref<engine::NavMeshAgent> currentAgent;           ///< the agent on this object
    int currentPoint = 0;                                     ///< waypoint driven to, counted from 0
    float speed = 0;                                          ///< the agent's speed, remembered on the first frame

    /// Moves on to the next waypoint (after the last, the first) when the agent is close to its goal.
    void changePoint();

    void Awake() override;
    void Start() override;

private:
    /// Sends the agent to waypoint `currentPoint`; false (with a log line) when that cannot be done.
    bool driveToCurrent();
};
