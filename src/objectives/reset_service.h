#pragma once
// Reaching the level's reset service from a hazard that holds only the service's object.

#include "platform/engine/component.h"
#include "platform/engine/game_object.h"

class carReset;

namespace objectives {

/// Calls ResetCar on the carReset component of `serviceObject`; a debug line of `caller` when it has none.
void resetThrough(const engine::Component& caller, engine::GameObject& serviceObject);

}  // namespace objectives
