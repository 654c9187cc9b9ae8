#pragma once
// Releases a level's traffic: on its first frame, one routine per path creates the path's vehicles at
// the path's start point, `Delay` seconds apart. The routines run side by side.

#include <vector>

#include "platform/engine/component.h"
#include "traffic/traffic_paths.h"

class TrafficManager : public engine::Component {
public:
    std::vector<TrafficPaths> _TrafficPaths;

    /// Creates each vehicle of `path` in turn, waiting `Delay` after each. Works on its own copy.
    engine::Routine GenratePaths(TrafficPaths path);

    void Start() override;
};
