#pragma once
// Reveals an object (a turn sign, a hidden ramp) the first time the rider rides through; it stays.

#include "platform/engine/component.h"

class TurnActivation : public engine::Component {
public:
    engine::Ref<engine::GameObject> Turn;  ///< hidden on the first frame, shown by the rider

    void Start() override;
    void OnTriggerEnter(engine::Collider& other) override;
};
