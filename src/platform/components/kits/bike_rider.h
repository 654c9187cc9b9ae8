#pragma once
// The motorbike kit's rider: falls off in a crash and, once the fall has run its course, either has the
// level's reset service put the bike back or reports the failure to the level controller.
//
// The kit knows the level only by names, as a scene binding would: the level controller is the
// "GameControllerScript" component (field "crashesThreshold", operation "gameOver") on the object tagged
// "GameController", and the reset service is the "carReset" component (operation "ResetCar") on the
// object tagged "carReset".

#include "platform/engine/component.h"

class BikeRider : public engine::Component {
public:
    /// Crashes answered by a reset in this level; shared by every rider, set to 0 when a rider is created.
    static int crashCount;

    /// The level controller; found by tag on the first frame when the scene leaves it empty.
    engine::Ref<engine::Component> gameController;
    /// Armed: a crash past the limit reports the failure. The level controller clears it when the level
    /// fails so that the rider reports only once; every reset arms it again.
    bool gameOverArmed = true;
    float crashDuration = 2.0f;  ///< seconds from the fall to the reset or the failure
    float crashImpact = 12.0f;   ///< m/s of relative speed in a collision that throws the rider off
    bool crashed = false;        ///< a crash is running its course

    /// Throws the rider off now (ignored while a crash already runs).
    void Crash();
    /// The end of a crash: reset below the limit, failure above it.
    void CrashOver();

    void Awake() override;
    void Start() override;
    void OnCollisionEnter(engine::Collision& collision) override;

private:
    engine::Component* findLevelController();
    class BikeController* bike() const;
};
