#pragma once
// An action camera: each time it is switched on it looks at the bike and closes in on it along its
// own forward axis for `time` seconds, then switches itself off. From the second time on it starts
// again from the pose it had when first shown.

#include "platform/engine/component.h"
#include "platform/engine/math.h"

class DisableThisGameobject : public engine::Component {
public:
    float time = 1;                              ///< seconds on after each activation
    engine::Ref<engine::GameObject> playerBike;  ///< the object tagged "Player", at each activation
    bool isLookAtPlayer = false;
    engine::Vector3 actionCameraPosition{};      ///< the pose on the first frame
    engine::Quaternion actionCameraRotation{};
    bool isSecondTime = false;
    int cameraFollowSpeed = 0;                   ///< units per second along the camera's forward axis

    void OnEnable() override;
    void Start() override;
    void Update() override;
    void DisableMe();
};
