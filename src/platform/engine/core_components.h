#pragma once
// The component classes of the engine core.

namespace engine {
class Registry;
}

namespace engine {

/// Adds the classes to `registry` (again: no change). Called from the target's list.
void registerCoreComponents(Registry& registry);

}  // namespace engine
