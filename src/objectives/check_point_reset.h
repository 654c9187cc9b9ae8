#pragma once
// A reset to one class-wide position, the last checkpoint's, which the scene keeps up to date.

#include "platform/engine/component.h"
#include "platform/engine/math.h"

class checkPointReset : public engine::Component {
public:
    /// The position a reset moves the bike to; shared by every checkPointReset, (0, 0, 0) at launch.
    static engine::Vector3 lastCheckPoint;

    engine::Ref<engine::GameObject> car;  ///< the object tagged "Player", 5 s after Start
    engine::Ref<engine::GameObject> kit;  ///< the object whose rigid body is stopped

    void Start() override;
    void playerInitiation();
    void ResetCar();
};
