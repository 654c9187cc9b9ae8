#pragma once
// The objective and hazard component classes.

namespace engine {
class Registry;
}

/// Adds the classes to `registry` (again: no change). Called from the game's list.
void registerObjectiveComponents(engine::Registry& registry);
