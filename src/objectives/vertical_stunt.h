#pragma once
// A vertical-stunt volume: frees the bike's body on every axis (undoing the frozen x rotation a flip
// leaves), so the bike can loop and climb.

#include "platform/engine/component.h"

class VerticalStunt : public engine::Component {
public:
    engine::Ref<engine::GameObject> PlayerCar;  ///< the object tagged "Player", taken in Start

    void Start() override;
    void OnTriggerEnter(engine::Collider& other) override;
};
