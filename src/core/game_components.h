#pragma once
// Every gameplay component class, one registration list per area.

namespace engine {
class Registry;
}

/// Adds every gameplay component class to `registry`; calling it again changes nothing. The program
/// calls it once at start, after the platform's classes and before any scene is read.
void registerGameComponents(engine::Registry& registry);
