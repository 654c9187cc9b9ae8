#pragma once
// One on-screen driving control of the car kit (throttle, brake, left, right or handbrake): held while
// the player's finger is on it. The scene binds its press and release to the control's button.

#include "platform/engine/component.h"

class CarTouchControl : public engine::Component {
public:
    bool pressed = false;  ///< the finger is on the control
    float amount = 1.0f;   ///< how far the control asks while pressed, 0..1

    void OnPress() { pressed = true; }
    void OnRelease() { pressed = false; }
    /// 0 when released, else `amount` clamped to 0..1.
    float value() const;

    /// A hidden control cannot be held: the finger's release never reaches it.
    void OnDisable() override { pressed = false; }
};
