#pragma once
// Scans the road ahead of a traffic vehicle ten times a second, from 3 s after its first frame: a ray
// 15 units along the forward axis of `raycastPoint`. Seeing the rider or other traffic writes "Player"
// to the log; the vehicle does not react.

#include "platform/engine/component.h"
#include "platform/engine/ref.h"

class carStopScript : public engine::Component {
public:
    static constexpr float kRayLength = 15;

    engine::Ref<engine::GameObject> raycastPoint;  ///< where the ray starts and which way it points
    int layerGround = -1;   ///< index of the layer "Player" (unset: looked up by name on the first frame)
    int layerTraffic = -1;  ///< index of the layer "Traffic" (unset: looked up by name on the first frame)

    void lookForObstacles();

    void Start() override;
};
