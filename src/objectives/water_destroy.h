#pragma once
// Water: riding in fails the level at once, in both modes.

#include "platform/engine/component.h"

class GameControllerScript;

class waterDestroy : public engine::Component {
public:
    engine::Ref<GameControllerScript> s;  ///< the level controller, set in the scene

    void OnTriggerEnter(engine::Collider& other) override;
};
