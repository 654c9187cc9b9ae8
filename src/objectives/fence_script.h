#pragma once
// A fence: in pro mode, hitting it fails the level at once; in amateur mode it is only a wall.

#include "platform/engine/component.h"

class GameControllerScript;

class fenceScript : public engine::Component {
public:
    engine::Ref<engine::GameObject> gameController;  ///< the object tagged "GameController", 5 s after Start
    engine::Ref<GameControllerScript> gameManager;   ///< its level controller

    void Start() override;
    void gettingPlayer();
    void OnCollisionEnter(engine::Collision& collision) override;
};
