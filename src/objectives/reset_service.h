#pragma once
// Reaching the level's reset service from a hazard that holds only the service's object.

#include "platform/engine/game_object.h"

class carReset;

namespace objectives {

/// Calls ResetCar on the carReset component of `serviceObject`; nothing when either is missing.
void resetThrough(engine::GameObject* serviceObject);

}  // namespace objectives
