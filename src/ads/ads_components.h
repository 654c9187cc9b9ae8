#pragma once
// The ad service, notification and analytics component classes.

namespace engine {
class Registry;
}

/// Adds the classes to `registry` (again: no change). Called from the game's list.
void registerAdsComponents(engine::Registry& registry);
