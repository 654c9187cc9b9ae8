#pragma once
// A reset to the nearest of a fixed set of points: the direct children of `resetParent`.

#include <vector>

#include "platform/engine/component.h"

class carReset1 : public engine::Component {
public:
    engine::Ref<engine::GameObject> closestTransform;  ///< the point chosen at the last reset
    engine::Ref<engine::GameObject> car;               ///< the object tagged "Player", 5 s after Start
    engine::Ref<engine::GameObject> kit;               ///< the object whose rigid body is stopped (the bike)
    engine::Ref<engine::GameObject> resetParent;       ///< its direct children are the reset points
    std::vector<engine::Ref<engine::GameObject>> resetArray;  ///< resetParent's children, taken in Start

    void Start() override;
    void Update() override;
    void playerInitiation();
    /// Stops the bike and puts it at the nearest point (the earlier one on a tie), upright, facing the
    /// way the point faces.
    void ResetCar();
};
