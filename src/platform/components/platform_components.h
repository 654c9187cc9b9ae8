#pragma once
// Every component class of the platform: the engine core's and each module's under components/.

namespace engine {

class Registry;

/// Adds every platform component class to `registry`; calling it again changes nothing. The program
/// calls it once at start, before any scene is read.
void registerPlatformComponents(Registry& registry);

}  // namespace engine
