#pragma once
// What a player would see, as text: the scene, the shown UI (active objects with texts, buttons and
// images, under the panels that hold them) and the log lines written since the last look.

#include <cstddef>
#include <iosfwd>

namespace engine {
class Engine;
}

class ScreenSummary {
public:
    /// The scene index and the shown UI tree.
    static void writeScreen(engine::Engine& engine, std::ostream& out);
    /// Log lines at info level or above from index `cursor` on; moves `cursor` past them.
    static void writeNewLog(engine::Engine& engine, std::ostream& out, size_t& cursor);
};
