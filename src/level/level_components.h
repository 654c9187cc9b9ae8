#pragma once
// The level's component classes.

namespace engine {
class Registry;
}

/// Adds the classes to `registry` (again: no change). Called from the game's list.
void registerLevelComponents(engine::Registry& registry);
