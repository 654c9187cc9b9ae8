#pragma once
// A solid obstacle that resets the bike when the bike hits it.

#include "platform/engine/component.h"

class ObstacleCollision : public engine::Component {
public:
    /// The object tagged "carReset" (the reset service's), looked up in Start.
    engine::Ref<engine::GameObject> carReset;

    void Start() override;
    void OnCollisionEnter(engine::Collision& collision) override;
};
