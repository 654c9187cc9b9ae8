#pragma once
// The menu scene's component classes.

namespace engine {
class Registry;
}

/// Adds the classes to `registry` (again: no change). Called from the game's list.
void registerMenuComponents(engine::Registry& registry);
