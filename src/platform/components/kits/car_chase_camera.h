#pragma once
// The car kit's chase camera: sits `distance` behind and `height` above the followed car, turning with
// it smoothly, and looks at it. Runs after every frame's updates, only while enabled.

#include "platform/engine/component.h"

namespace engine {
class GameObject;
}

class CarChaseCamera : public engine::Component {
public:
    engine::Ref<engine::GameObject> playerCar;   ///< the car followed; empty: the camera stays put
    engine::Ref<engine::Component> playerRigid;  ///< the car's body (rigid body or drive), for look-ahead
    float distance = 10.0f;
    float height = 5.0f;
    float rotationDamping = 3.0f;  ///< 1/s: how fast the camera swings round behind the car
    float heightDamping = 2.0f;    ///< 1/s: how fast it settles at its height
    float lookHeight = 1.0f;       ///< metres above the car's origin the camera looks at

    void LateUpdate() override;
};
