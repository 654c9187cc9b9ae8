#pragma once
// A one-shot marker: it vanishes when the rider rides through it.

#include "platform/engine/component.h"

class CheckPointsManager : public engine::Component {
public:
    void OnTriggerEnter(engine::Collider& other) override;
};
