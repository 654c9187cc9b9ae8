#pragma once
// A contact logger for laying out levels: names every object that collides with this one.

#include "platform/engine/component.h"

class collisionScript : public engine::Component {
public:
    void OnCollisionEnter(engine::Collision& collision) override;
};
