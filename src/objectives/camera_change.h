#pragma once
// A camera zone of the engine-vehicle levels: it notes every entry in the log. The camera manager it
// holds picks its height from the vehicle's camera settings at every view change, so the zone leaves
// the camera as it is.

#include "platform/engine/component.h"

class CameraChange : public engine::Component {
public:
    engine::Ref<engine::Component> camScript;  ///< the engine-vehicle camera manager, set in the scene

    void OnTriggerEnter(engine::Collider& other) override;
};
