#pragma once
// Everything the program registers before it reads a scene: the component classes of every layer and
// the hooks every session runs. One explicit list, called at the start of main (and of the test and
// benchmark programs); nothing registers itself from a static initialiser.

/// Fills the class registry and the session hooks. Safe to call more than once: only the first call acts.
void registerKickstand();
