#pragma once
// A volume that resets the bike when it rides in (a fall off the track, a pit).

#include "platform/engine/component.h"

class carResetScript : public engine::Component {
public:
    /// The object tagged "carReset" (the reset service's), looked up in Start.
    engine::Ref<engine::GameObject> carReset;

    void Start() override;
    void OnTriggerEnter(engine::Collider& other) override;
};
