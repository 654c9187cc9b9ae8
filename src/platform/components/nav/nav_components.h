#pragma once
// The navigation component classes.

namespace engine {
class Registry;
}

namespace engine {

/// Adds the classes to `registry` (again: no change). Called from the target's list.
void registerNavComponents(Registry& registry);

}  // namespace engine
