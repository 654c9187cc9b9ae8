#pragma once
// The tweening component classes.

namespace engine {
class Registry;
}

namespace engine {

/// Adds the classes to `registry` (again: no change). Called from the target's list.
void registerTweenComponents(Registry& registry);

}  // namespace engine
