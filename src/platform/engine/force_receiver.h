#pragma once
// Something a continuous force can push: a rigid body, or a vehicle kit's own drive model. Components
// that push (a nitro system) find the receiver on their object without knowing which one it is.

#include "platform/engine/math.h"

namespace engine {

class ForceReceiver {
public:
    virtual ~ForceReceiver() = default;
    /// Adds a continuous force (newtons, world axes) for the current physics step.
    virtual void addForce(const Vector3& force) = 0;
};

}  // namespace engine
