#pragma once
// Turns the wheel meshes (this object's direct children) of a vehicle moved by a navigation agent, at
// the agent's speed setting in degrees per frame, refreshed every 2 s.

#include "platform/engine/component.h"

class WheelRotation : public engine::Component {
public:
    static constexpr float kRefreshSeconds = 2.0f;

    float speed = 0;  ///< the agent's speed setting; 0 until the first refresh

    /// Reads the speed setting of the agent on this object or its nearest ancestor with one.
    void UpdateSpeed();

    void Start() override;
    void Update() override;
};
