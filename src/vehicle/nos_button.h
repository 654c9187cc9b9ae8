#pragma once
// The HUD's nitro button on a level whose vehicle is spawned at the start: a scene button cannot be
// bound to a copy that does not exist yet, so this relay finds the nitro system on the object tagged
// `playerTag` at each press and release and calls nosOn / nosOff on it.

#include <string>

#include "platform/engine/component.h"

class nossystem;

class NosButton : public engine::Component {
public:
    std::string playerTag = "Player";

    /// The finger goes down on the button: nosOn.
    void Press();
    /// The finger leaves it: nosOff.
    void Release();

private:
    nossystem* target();
};
