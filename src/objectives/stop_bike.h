#pragma once
// A stop zone: the bike's body turns kinematic, so the bike stops dead for the rest of the level.

#include "platform/engine/component.h"

class GameControllerScript;

class StopBike : public engine::Component {
public:
    engine::Ref<GameControllerScript> gameControllerScript;  ///< the first level controller, taken in Start

    void Start() override;
    void OnTriggerEnter(engine::Collider& other) override;
};
