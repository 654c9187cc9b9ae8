/*
 * Start launches one coroutine per configured path, and each creates its vehicles from that path's
 * own copy of the settings.
 */
#include "traffic/traffic_manager.h"

#include "platform/engine/engine.h"
#include "platform/engine/registry.h"

void TrafficManager::Start() {
    for (const TrafficPaths& path : _TrafficPaths) StartCoroutine(GenratePaths(path));
}

engine::Routine TrafficManager::GenratePaths(TrafficPaths path) {
    for (size_t i = 0; i < path.TrafficCars.size(); ++i) {
        engine::GameObject* car = path.TrafficCars[i].get();
        engine::GameObject* start = path.PathStartPos.get();
        if (!car)
            log().debug("TrafficManager: vehicle " + std::to_string(i) + " of a path is missing");
        else if (!start)
            log().debug("TrafficManager: a path has no start point");
        else
            engine().instantiate(car, start->transform().position(), start->transform().rotation());
        // Skipped entries wait as well, so the others keep their times: with Delay 2 and the
        // second of three vehicles missing, copies appear at about 0 s and 4 s.
        co_await engine::WaitForSeconds{path.Delay};
    }
}

KICKSTAND_COMPONENT(TrafficManager) { c.field("_TrafficPaths", &TrafficManager::_TrafficPaths); }
