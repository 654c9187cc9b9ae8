#pragma once
// The UI widget component classes: texts, images and buttons.

namespace engine {

class Registry;

/// Adds the classes to `registry` (again: no change). Called from the target's list.
void registerUiComponents(Registry& registry);

}  // namespace engine
