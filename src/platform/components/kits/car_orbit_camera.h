#pragma once
// The car kit's orbit camera: circles the target at `distance`, turned by the "Mouse X" and "Mouse Y"
// axes (a drag on the screen), looking at it. Runs after every frame's updates, only while enabled.

#include "platform/engine/component.h"

namespace engine {
class GameObject;
}

class CarOrbitCamera : public engine::Component {
public:
    engine::Ref<engine::GameObject> target;
    float distance = 10.0f;
    float xSpeed = 120.0f;  ///< degrees per second per unit of "Mouse X"
    float ySpeed = 60.0f;
    float yMinLimit = -10.0f, yMaxLimit = 80.0f;
    float x = 0, y = 20.0f;  ///< current orbit angles, degrees

    void LateUpdate() override;
};
