#pragma once
// The car kit's vehicle controller: drives an engine vehicle. For now it carries only the engine
// switch; the drive model, touch controls and steering switches join it with the engine-vehicle levels.

#include "platform/engine/component.h"

namespace engine {

class CarController : public Component {
public:
    /// Whether the engine runs; a vehicle starts with its engine off (the player starts it).
    bool engineRunning = false;

    /// Starts (true) or stops (false) the engine.
    void setEngineRunning(bool running) { engineRunning = running; }
};

}  // namespace engine
