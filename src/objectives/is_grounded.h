#pragma once
// On a part of the bike that must never touch anything (the rider's seat sensor, a roof): any contact
// of its own object, solid or trigger, resets the bike.

#include "platform/engine/component.h"

class carReset;

class IsGrounded : public engine::Component {
public:
    engine::Ref<carReset> GameManager;  ///< the first carReset in the scene, taken in Start

    void Start() override;
    void OnCollisionEnter(engine::Collision& collision) override;
    void OnTriggerEnter(engine::Collider& other) override;

private:
    void reset();
};
