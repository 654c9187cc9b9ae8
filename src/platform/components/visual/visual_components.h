#pragma once
// The visual-only component classes: shapes that are seen and never collided with.

namespace engine {

class Registry;

/// Adds the classes to `registry` (again: no change). Called from the target's list.
void registerVisualComponents(Registry& registry);

}  // namespace engine
