#pragma once
// The cross-promotion component classes.

namespace engine {
class Registry;
}

namespace engine {

/// Adds the classes to `registry` (again: no change). Called from the target's list.
void registerPromoComponents(Registry& registry);

}  // namespace engine
