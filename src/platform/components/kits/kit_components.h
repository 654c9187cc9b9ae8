#pragma once
// The vehicle kits' component classes.

namespace engine {
class Registry;
}

namespace engine {

/// Adds the classes to `registry` (again: no change). Called from the target's list.
void registerKitComponents(Registry& registry);

}  // namespace engine
