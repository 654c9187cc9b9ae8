#pragma once
// Turns the four wheels of a scene vehicle at a fixed rate from the physics clock: each wheel's local
// angles are set to (physics time × WheelSpeed, 0, 0), so pausing the physics freezes them.

#include <vector>

#include "platform/engine/component.h"

namespace engine {
class GameObject;
}

class wheelMove : public engine::Component {
public:
    static constexpr int kWheelCount = 4;

    std::vector<engine::Ref<engine::GameObject>> Wheels;  ///< the first four are turned; more are ignored
    float WheelSpeed = 0;  ///< degrees per second of physics time

    void Update() override;
};
