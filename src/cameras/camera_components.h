#pragma once
// The camera component classes.

namespace engine {
class Registry;
}

/// Adds the classes to `registry` (again: no change). Called from the game's list.
void registerCameraComponents(engine::Registry& registry);
