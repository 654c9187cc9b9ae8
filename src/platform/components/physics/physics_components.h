#pragma once
// The physics module's component classes and the scene files' "physics" section.

namespace engine {
class Registry;
}

namespace engine {

/// Adds the classes and the "physics" section to `registry` (again: no change). Called from the target's list.
void registerPhysicsComponents(Registry& registry);

}  // namespace engine
