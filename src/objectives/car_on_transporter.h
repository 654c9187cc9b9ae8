#pragma once
// The load check of a transporter: an object tagged "transporterCube" falling into this volume (off
// the trailer) fails the level.

#include "platform/engine/component.h"

class GameControllerScript;

class carOnTransporter : public engine::Component {
public:
    engine::Ref<engine::GameObject> gameController;  ///< the object tagged "GameController", 2 s after Start
    engine::Ref<GameControllerScript> gameManager;   ///< its level controller

    void Start() override;
    void afterPlayerInstantiate();
    void OnTriggerEnter(engine::Collider& other) override;
};
