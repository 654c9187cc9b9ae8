#pragma once
// The level's reset service, on the object tagged "carReset": puts the bike back at its respawn point.
// For now it only answers ResetCar; the respawn point and the bike lookup come with the hazards.

#include "platform/engine/component.h"

class carReset : public engine::Component {
public:
    /// Puts the bike back at the respawn point (does nothing yet).
    void ResetCar();
};
