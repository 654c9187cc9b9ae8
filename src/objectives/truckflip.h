#pragma once
// The tilt watch of pro mode: adds up the time the bike spends tilted past 60° about x or z and, past
// 4 s in total, logs the failure line on every tilted frame. It does not end the level.

#include "platform/engine/component.h"

class GameControllerScript;

class truckflip : public engine::Component {
public:
    float resetTime = 0;  ///< seconds tilted since the watch began; never decreases
    engine::Ref<engine::GameObject> gameController;  ///< 10 s after Start
    engine::Ref<GameControllerScript> gameManager;
    engine::Ref<engine::GameObject> player;  ///< the object tagged "Player", 10 s after Start
    bool playerRotationCheckActivate = false;

    void Start() override;
    void instantiation();
    void Update() override;

private:
    void addTilt(float angle);
};
