#pragma once
// Turns a HUD element about its screen axis against the heading of a tracked object (a compass).

#include "platform/engine/component.h"
#include "platform/engine/math.h"

namespace engine {
class GameObject;
}

class TakeRotationFrom : public engine::Component {
public:
    engine::Ref<engine::GameObject> RotationSnatcher;  ///< whose heading is copied
    engine::Vector3 _targetRotation{};                 ///< Euler angles applied last

    void LateUpdate() override;
};
