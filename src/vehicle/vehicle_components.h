#pragma once
// The rider's controls and HUD component classes.

namespace engine {
class Registry;
}

/// Adds the classes to `registry` (again: no change). Called from the game's list.
void registerVehicleComponents(engine::Registry& registry);
