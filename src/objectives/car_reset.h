#pragma once
// The level's reset service, on the object tagged "carReset": holds the respawn point and puts the bike
// back there after a crash, a hazard or the F key. The respawn point starts at the level controller's
// spawn point and is moved forward by every saving checkpoint.

#include <vector>

#include "platform/engine/component.h"
#include "platform/components/ui/button.h"

class GameControllerScript;

class carReset : public engine::Component {
public:
    /// The current respawn point; the spawn point from Start on, then the last saving checkpoint's point.
    engine::Ref<engine::GameObject> closestTransform;
    /// Raised first at every reset, before the bike moves; the listeners are bound in the scene.
    std::vector<engine::ButtonBinding> CarResetEvent;
    /// The bike's root; empty until the level controller has spawned one.
    engine::Ref<engine::GameObject> car;
    /// The first level controller in the scene, taken in Start.
    engine::Ref<GameControllerScript> gameControllerScript;

    void Start() override;
    void Update() override;

    /// Puts the bike back at the respawn point: event, linear velocity zero, position, full rotation.
    /// Does nothing while the bike or the respawn point is unknown.
    void ResetCar();
    /// Takes the bike from the level controller, or keeps asking every second until there is one.
    void playerInitiation();
    void findPlayer();

private:
    bool takeBike();
};
