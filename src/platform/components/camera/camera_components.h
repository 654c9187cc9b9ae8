#pragma once
// The camera module's component classes.

namespace engine {

class Registry;

/// Adds the classes to `registry` (again: no change). Called from the target's list.
void registerCameraComponents(Registry& registry);

}  // namespace engine
