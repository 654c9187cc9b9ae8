#pragma once
// The traffic component classes.

namespace engine {
class Registry;
}

/// Adds the classes to `registry` (again: no change). Called from the game's list.
void registerTrafficComponents(engine::Registry& registry);
